#pragma once
// Test doubles of the cost-centre dialog and the partner corrections editor: they record each
// opening with its arguments, touch no database, show nothing, and raise their exit event on
// demand, once per opening (a second raise is a test error and is ignored).
#include "shell/dialogcentre.h"
#include "shell/editorajustari.h"
#include "shell/editordecontaridiverse.h"

#include <QList>

namespace shell {

class FakeDialogCentre : public DialogCentre {
    Q_OBJECT
public:
    struct Deschidere {
        platform::db::Legatura *conn = nullptr;
        std::shared_ptr<platform::linegrids::ColectieRanduri> randuri;
        double suma = 0;
        bool doarCitire = false;
        qint32 idUtilizator = 0;
        qint32 idSocietate = 0;
    };
    using DialogCentre::DialogCentre;

    void Deschide(platform::db::Legatura &legatura, std::shared_ptr<platform::linegrids::ColectieRanduri> randuri,
                  double suma, bool doarCitire, qint32 idUtilizator, qint32 idSocietate) override;
    const QList<Deschidere> &openings() const { return openings_; }
    bool isOpen() const { return open_; }
    // FaUnload with a collection the test built (nullptr: the line is left without a split).
    void raiseFaUnload(std::shared_ptr<platform::linegrids::ColectieRanduri> LiniiCV);

    static void installInFactory();
    static void uninstallFromFactory();
    static FakeDialogCentre *last();

private:
    QList<Deschidere> openings_;
    bool open_ = false;
};

class FakeEditorAjustari : public EditorAjustari {
    Q_OBJECT
public:
    struct Deschidere {
        platform::db::Legatura *conn = nullptr;
        int anLucru = 0;
        QDate dataLucru;
        qint32 idSocietate = 0;
        quint8 tip = 0;
        double vizualizare = 0;
        int editare = 0;
        QString cheie;
        qint32 idUtilizator = 0;
    };
    using EditorAjustari::EditorAjustari;

    void Deschide(platform::db::Legatura &legatura, int anLucru, const QDate &dataLucru, qint32 idSocietate,
                  quint8 tip, double vizualizare, int editare, const QString &cheie, qint32 idUtilizator) override;
    const QList<Deschidere> &openings() const { return openings_; }
    bool isOpen() const { return open_; }
    void raiseFaUnload();

    static void installInFactory();
    static void uninstallFromFactory();
    static FakeEditorAjustari *last();

private:
    QList<Deschidere> openings_;
    bool open_ = false;
};

class FakeEditorDecontariDiverse : public EditorDecontariDiverse {
    Q_OBJECT
public:
    using Deschidere = FakeEditorAjustari::Deschidere;
    using EditorDecontariDiverse::EditorDecontariDiverse;

    void Deschide(platform::db::Legatura &legatura, int anLucru, const QDate &dataLucru, qint32 idSocietate,
                  quint8 tip, double vizualizare, int editare, const QString &cheie, qint32 idUtilizator) override;
    const QList<Deschidere> &openings() const { return openings_; }
    bool isOpen() const { return open_; }
    void raiseFaUnload();

    static void installInFactory();
    static void uninstallFromFactory();
    static FakeEditorDecontariDiverse *last();

private:
    QList<Deschidere> openings_;
    bool open_ = false;
};

}  // namespace shell
