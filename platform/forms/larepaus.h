#pragma once
// Work done ahead, once the program rests (the event loop's next turn): asked again before it
// ran, it is queued once. `ceruta` is the caller's own flag; the work checks itself whether it
// is still wanted when it runs.
#include <QObject>
#include <QTimer>

#include <utility>

namespace platform::forms {

template <class Lucru> void odataLaRepaus(QObject *context, bool &ceruta, Lucru lucru)
{
    if (ceruta)
        return;
    ceruta = true;
    QTimer::singleShot(0, context, [&ceruta, lucru = std::move(lucru)] {
        ceruta = false;
        lucru();
    });
}

}  // namespace platform::forms
