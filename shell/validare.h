#pragma once
// Periods close by validation dates: a treasury document or an accounting note may be entered,
// changed or transferred only with a date strictly after the last validation date of its
// family, kept per company-year in the catalogue (AdmTessel.Societati).
#include <QDate>
#include <QString>

namespace platform::db { class Legatura; }

namespace shell {

// The families kept per company: "Plati", "Incasari", "JC", "JV" and "OD". Any other name
// raises platform::Eroare 5 (the column name never comes from outside this list).
bool EsteColoanaValidare(const QString &coloana);

// The last validation date of the family for the company, or an invalid date when none is set
// (which lets every date pass).
QDate DataUltimeiValidari(platform::db::Legatura &legatura, int idSocietate, const QString &coloana);

// Whether `data` is after `validare` as whole days; an invalid `validare` stands for noon of
// 1 January 1900, which every date of a fiscal year passes.
bool DupaValidare(const QDate &data, const QDate &validare);

// The refusal's text, both dates as dd/mm/yyyy (the missing date as 01/01/1900).
QString MesajDataGresita(const QDate &validare, const QDate &data);

// Reads the date and checks: true when `data` may be used; otherwise shows the refusal
// (warning, "DATA GRESITA") and gives false.
bool VerificaDataValidare(platform::db::Legatura &legatura, int idSocietate, const QString &coloana,
                          const QDate &data);

}  // namespace shell
