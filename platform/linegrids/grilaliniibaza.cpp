#include "platform/linegrids/grilaliniibaza.h"

#include "platform/linegrids/politicastoc.h"

#include <QLineEdit>
#include <QTableView>

namespace platform::linegrids {

GrilaLiniiBaza::GrilaLiniiBaza(QWidget *parent)
    : QFrame(parent), ControlEvents<GrilaLiniiBaza>(this), linii_(std::make_shared<ColectieRanduri>())
{
}

GrilaLiniiBaza::~GrilaLiniiBaza() = default;

void GrilaLiniiBaza::setNrLiniiDoc(int n) { nrLiniiDoc_ = n; }
void GrilaLiniiBaza::setClasaDoc(quint8 clasa) { clasaDoc_ = clasa; }
void GrilaLiniiBaza::setVizualizeaza(bool on) { vizualizeaza_ = on; }
void GrilaLiniiBaza::Vizul() {}
void GrilaLiniiBaza::Activeaza(bool on) { activ_ = on; }
void GrilaLiniiBaza::Foc(int col) { coloana_ = col; }
void GrilaLiniiBaza::IncheieIncarcarea() { linii_->setModificat(false); }
RandDocument *GrilaLiniiBaza::randCurent() const { return linie_ > 0 ? linii_->Element(linie_) : nullptr; }
bool GrilaLiniiBaza::trateazaTasta(int, int) { return false; }
void GrilaLiniiBaza::mergiLa(int crt, int col) { linie_ = crt; coloana_ = col; }
QString GrilaLiniiBaza::textEditor() const { return {}; }
void GrilaLiniiBaza::setTextEditor(const QString &) {}
QString GrilaLiniiBaza::conditieProdus(const QString &, const QString &) { return {}; }
bool GrilaLiniiBaza::DesparteConditia(const QString &, QString &, QString &) { return false; }
void GrilaLiniiBaza::raiseKeyDown(int &KeyCode, int Shift) { Q_EMIT KeyDown(KeyCode, Shift); }
void GrilaLiniiBaza::setColoane(QList<Coloana> coloane) { coloane_ = std::move(coloane); }
void GrilaLiniiBaza::inregistreaza(const QString &nume, QVariantList argumente) { apeluri_.append({nume, argumente}); }
RandDocument *GrilaLiniiBaza::puneLinie(const QString &, const QString &, double, double, double, double, double, quint8, bool) { return nullptr; }
void GrilaLiniiBaza::renumeroteaza() {}
void GrilaLiniiBaza::reafiseaza() {}
void GrilaLiniiBaza::semnaleazaTotaluri() { totaluri(); }
bool GrilaLiniiBaza::celulaEditabila(const RandDocument &, int) const { return true; }
int GrilaLiniiBaza::semnStoc(const RandDocument &rand) const { return SemnMiscareStoc(clasaDoc_, rand.Fel()); }
bool GrilaLiniiBaza::eventFilter(QObject *watched, QEvent *event) { return QFrame::eventFilter(watched, event); }
void GrilaLiniiBaza::focusInEvent(QFocusEvent *event) { QFrame::focusInEvent(event); }

}  // namespace platform::linegrids
