#include "platform/db/semnalscriere.h"

#include <QFile>
#include <QHash>

#include <atomic>
#include <fcntl.h>
#include <linux/futex.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform::db::detail {

// One file's word: the count of ended writes, which the sleepers wait on, and how many sleep.
struct SemnalScriere::Cuvant {
    std::atomic<std::uint32_t> scrieri;
    std::atomic<std::uint32_t> asteptatori;
};

namespace {

constexpr std::size_t Cuvinte = 512;
constexpr std::size_t Marime = Cuvinte * sizeof(std::atomic<std::uint32_t>) * 2;
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

long futex(void *adresa, int operatie, std::uint32_t valoare, const timespec *timp = nullptr)
{
    return syscall(SYS_futex, adresa, operatie, valoare, timp, nullptr, 0);
}

// The machine's shared words, mapped once per process; nullptr when they cannot be.
void *cuvinteleMasinii()
{
    static void *const cuvinte = []() -> void * {
        const int fd = shm_open("/velmora-scriere", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return nullptr;
        // The user's umask would keep the other users of the machine out; the words hold no data.
        fchmod(fd, 0666);
        struct stat st {};
        void *m = MAP_FAILED;
        // A new object is empty: its creator sizes it, the zeroed pages are the words' start.
        if (fstat(fd, &st) == 0 && (st.st_size >= off_t(Marime) || ftruncate(fd, off_t(Marime)) == 0))
            m = mmap(nullptr, Marime, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        return m == MAP_FAILED ? nullptr : m;
    }();
    return cuvinte;
}

}  // namespace

SemnalScriere *SemnalScriere::pentruFisier(const QString &path)
{
    void *cuvinte = cuvinteleMasinii();
    struct stat st {};
    if (!cuvinte || stat(QFile::encodeName(path).constData(), &st) != 0)
        return nullptr;
    const std::size_t loc = std::size_t(qHashMulti(0, quint64(st.st_dev), quint64(st.st_ino))) % Cuvinte;
    static std::mutex m;
    static QHash<std::size_t, SemnalScriere *> semnale;   // one per word, for the process's life
    std::lock_guard<std::mutex> g(m);
    SemnalScriere *&s = semnale[loc];
    if (!s)
        s = new SemnalScriere(static_cast<Cuvant *>(cuvinte) + loc);
    return s;
}

std::uint32_t SemnalScriere::numar() const
{
    return cuvant_->scrieri.load(std::memory_order_acquire);
}

void SemnalScriere::asteapta(std::uint32_t vazut, std::chrono::microseconds catTimp)
{
    if (catTimp.count() <= 0)
        return;
    const timespec timp{time_t(catTimp.count() / 1000000), long(catTimp.count() % 1000000) * 1000};
    cuvant_->asteptatori.fetch_add(1, std::memory_order_seq_cst);
    // Returns at once when a write ended since `vazut`, on a wake, or when the time is up.
    futex(&cuvant_->scrieri, FUTEX_WAIT, vazut, &timp);
    cuvant_->asteptatori.fetch_sub(1, std::memory_order_relaxed);
}

void SemnalScriere::anunta()
{
    cuvant_->scrieri.fetch_add(1, std::memory_order_seq_cst);
    if (cuvant_->asteptatori.load(std::memory_order_seq_cst) > 0)
        futex(&cuvant_->scrieri, FUTEX_WAKE, 1);
}

}  // namespace platform::db::detail
