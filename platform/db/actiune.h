#pragma once
// The short action under way on a connection (a Start, a save, a line's move, with the reruns
// repetaScrierea makes of its write transaction): on a server its waits for other sessions'
// locks end, busy, once they come to the command time-out together, not each one after
// another. Private to platform/db.
#include <chrono>
#include <optional>

namespace platform::db {
class Legatura;
}

namespace platform::db::detail {

// While it lives, the write transactions opened on `legatura` belong to one action. Nests: the
// outermost counts. A write transaction opened outside one is an action of its own.
class Actiune {
public:
    explicit Actiune(const Legatura &legatura);
    ~Actiune();
    Actiune(const Actiune &) = delete;
    Actiune &operator=(const Actiune &) = delete;

private:
    const Legatura &legatura_;
};

// When the action a write transaction opening now on `legatura` belongs to began: the first
// transaction of an action starts it.
std::chrono::steady_clock::time_point inceputulActiunii(const Legatura &legatura);

}  // namespace platform::db::detail
