#pragma once
// The release of a folder's write lock, told to the connections waiting for it. SQLite offers a
// waiter nothing but to ask for the file's lock again after a sleep; with many computers on one
// folder a waiter that had slept long kept missing the lock, which the computers writing took
// again between their transactions, and the slowest saves waited a quarter of a second. A
// connection that ends a write now counts it in a word of shared memory and wakes one connection
// that sleeps on that word; a waiter that has waited a while sleeps on it instead of a fixed
// time, so it asks again as soon as the lock is let go, and still after its usual pace when
// nobody tells (a writer of another program). The signal only wakes: the lock itself stays
// SQLite's.
//
// One object of shared memory serves every file of the machine, a word per file chosen by its
// device and inode (two files that share a word only wake each other for nothing), so nothing is
// left behind per file. It holds no data: anyone may open it, and the worst a stranger can do is
// wake a waiter early or let it sleep its usual pace. Private to platform/db.
#include <QString>

#include <chrono>
#include <cstdint>

namespace platform::db::detail {

class SemnalScriere {
public:
    // The signal of the file at `path`, or nullptr when the machine's shared memory cannot be
    // had (the waiters then sleep their pace).
    static SemnalScriere *pentruFisier(const QString &path);

    // How many writes have ended on the file: read before asking for the lock, and handed to
    // asteapta, so a release between the two is not slept through.
    std::uint32_t numar() const;
    // Sleeps until a write ends after `vazut` was read, or `catTimp` passed.
    void asteapta(std::uint32_t vazut, std::chrono::microseconds catTimp);
    // A write ended on the file: one sleeper is woken.
    void anunta();

private:
    struct Cuvant;
    explicit SemnalScriere(Cuvant *cuvant) : cuvant_(cuvant) {}
    Cuvant *cuvant_;
};

}  // namespace platform::db::detail
