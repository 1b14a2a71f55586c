#pragma once
// SelectorCotatie: the exchange-rate picker. Opened with a currency and a date, it lists the
// stored rates of that currency (the exchange-rate table has one column per currency from its
// third on), newest first, with the row of the given date (or the last one before it) chosen;
// Enter or a double click raises IesireCuCurs with the chosen rate and then FaUnload, Escape or
// closing raises FaUnload alone. A top-level window: usable while the main window is disabled.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QWidget>

class QLabel;
class QTableWidget;

namespace platform::db { class Legatura; }

namespace shell {

class SelectorCotatie : public QWidget {
    Q_OBJECT
public:
    explicit SelectorCotatie(QWidget *parent = nullptr);

    // `data`: a QDate, a QDateTime or a day number of the system's date scale (a double). A
    // currency that is not a column of the table lists nothing.
    void Deschide(platform::db::Legatura &legatura, const QString &valuta, const QVariant &data);

    // The rates listed (date, rate), newest first, and the chosen row (-1: none).
    const QList<QPair<QDate, double>> &cotatii() const { return cotatii_; }
    int randAles() const;
    void alege(int rand);
    // The user's two ways out, also for the tests.
    void accepta();
    void renunta();

Q_SIGNALS:
    void IesireCuCurs(double cursVal);
    void FaUnload();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void termina(bool cuCurs);

    QLabel *titlu_ = nullptr;
    QTableWidget *tabel_ = nullptr;
    QList<QPair<QDate, double>> cotatii_;
    bool terminat_ = false;
};

}  // namespace shell
