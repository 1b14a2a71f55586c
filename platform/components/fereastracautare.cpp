#include "platform/components/fereastracautare.h"

// Placeholder bodies; the popup itself comes with the shared services.
namespace platform::components {

FereastraCautare::FereastraCautare(QWidget *parent) : QWidget(parent) {}
FereastraCautare::~FereastraCautare() = default;

void FereastraCautare::Deschide(const QString &, const QString &, platform::db::Legatura *, int, int,
                                const QString &, std::shared_ptr<ListaAlocari>, double, double,
                                const QVariant &, int) {}
void FereastraCautare::Reactiveaza() {}
void FereastraCautare::Inchide() {}

}  // namespace platform::components
