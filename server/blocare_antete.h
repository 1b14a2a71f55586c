#pragma once
// The headers Start writes when it numbers a document, shared by the purge (server/blocare.cpp)
// and the schema of their marks (server/schema_nesalvate.cpp): each with its key column, its
// value column (none for a production note), the table of its lines and whether it may be
// numbered from a series (SeriiDocumente).
namespace server {

struct AntetNumerotat {
    const char *antet;
    const char *cheie;
    const char *valoare;
    const char *linii;
    const char *cheieLinii;
    bool dinSerie;
};

inline constexpr AntetNumerotat AnteteNumerotate[] = {
    {"CAP_IESIRI", "Document", "Valoare Neta", "Linii_IESIRI", "Document", true},
    {"CapDocInt", "Document", "Valoare Neta", "Linii DocInt", "Document", false},
    {"CapDocIntE", "Document", "Valoare Neta", "Linii DocIntE", "Document", true},
    {"CapBonConsum", "IdBonConsum", "Valoare", "LiniiBonC", "Document", true},
    {"CapTransF", "IdTransfer", "Valoare", "LiniiTransfer", "Document", true},
    {"pNp", "Id", nullptr, "pNpL", "Id", false},
};

}  // namespace server
