#include "platform/db/legatura.h"

#include "platform/db/actiune.h"
#include "platform/db/asyncquery.h"
#include "platform/db/connectionstring.h"
#include "platform/db/erorimotor.h"
#include "platform/db/execcall.h"
#include "platform/db/motorlegatura.h"
#include "platform/db/procedureregistry.h"
#include "platform/db/sqlstatement.h"
#include "platform/db/tranzactie.h"

#include <QFile>
#include <QScopeGuard>
#include <QThread>
#include <algorithm>
#include <utility>

namespace platform::db {

namespace {

const QString kSource = QStringLiteral("Legatura");
const QString kCatalogue = QStringLiteral("AdmTessel");

}  // namespace

Legatura::Legatura(QObject *parent) : QObject(parent) {}

Legatura::~Legatura() {
    // Nothing may call back into this object once it is gone: stop the workers and wait.
    for (const auto &q : pending_) {
        q->cancel();
        q->waitUntilDone();
        if (q->recordset && q->recordset->job_ == q) {
            q->recordset->job_.reset();
            q->recordset->state_ = adStateClosed;
        }
    }
    pending_.clear();
    if (isOpen())
        closeConnection();
}

bool Legatura::isOpen() const {
    return motor_ && motor_->isOpen();
}

Motor Legatura::motor() const {
    return dialect().motor();
}

const Dialect &Legatura::dialect() const {
    // Before the first open: a folder's, as a connection string names one unless it names a server.
    return motor_ ? motor_->dialect() : db::dialect(Motor::SQLite);
}

void Legatura::closeConnection() {
    motor_->inchide();
}

void Legatura::setConnectionTimeout(int seconds) {
    connectionTimeout_ = seconds;
    if (!commandTimeoutSet_ && seconds > commandTimeout_)
        commandTimeout_ = seconds;
}

void Legatura::setCommandTimeout(int seconds) {
    commandTimeout_ = seconds;
    commandTimeoutSet_ = true;
}

int Legatura::State() const {
    return isOpen() ? adStateOpen : adStateClosed;
}

void Legatura::ensureOpen() const {
    if (!isOpen())
        throw Eroare(err::ObiectInchis, QStringLiteral("Conexiunea este inchisa."), kSource);
}

void Legatura::ensureFree() const {
    ensureOpen();
    if (asteaptaBlocarea())
        throw Eroare(err::InstructiuneInCurs,
                     QStringLiteral("Conexiunea asteapta eliberarea bazei de date pentru alta operatie. Reveniti!"),
                     kSource);
}

void Legatura::Open(const QString &connectionString) {
    if (isOpen())
        throw Eroare(err::ObiectDejaDeschis, QStringLiteral("Conexiunea este deja deschisa."), kSource);
    if (!connectionString.isEmpty())
        connectionString_ = connectionString;
    const auto parts = detail::parseConnectionString(connectionString_);
    if (parts.dataSource.isEmpty() ||
        (parts.initialCatalog.isEmpty() && parts.dataSource != QLatin1String(":memory:")))
        throw Eroare(err::EroareConectare,
                     QStringLiteral("Sirul de conectare trebuie sa numeasca Data Source si Initial Catalog."),
                     kSource);
    openOn(parts.dataSource, parts.initialCatalog);
}

void Legatura::openOn(const QString &source, const QString &catalog) {
    motor_ = detail::motorNou(source);
    detail::MotorLegatura::Deschidere deschidere;
    deschidere.sursa = source;
    deschidere.catalog = catalog;
    deschidere.connectionTimeoutSeconds = connectionTimeout_;
    deschidere.waitHook = asteptareInMotor();
    deschidere.registry = &procedureRegistry();
    motor_->deschide(deschidere);
    folder_ = source;
    catalog_ = catalog;
    warmListSession();
}

void Legatura::warmListSession() {
    // Lists are read on a company-year; the catalogue's are few and small.
    if (catalog_.compare(kCatalogue, Qt::CaseInsensitive) == 0)
        return;
    motor_->pregatesteListele(&procedureRegistry());
}

bool esteBazaDeDate(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;   // unreadable: SQLite's own open says why
    static const QByteArray antet("SQLite format 3", 16);   // with its closing NUL
    return file.read(antet.size()) == antet;
}

void Legatura::setAsteptareBlocare(std::function<bool(int, bool)> asteptare) {
    asteptareBlocare_ = std::move(asteptare);
    if (motor_)
        motor_->setWaitHook(asteptareInMotor());
}

std::function<bool(int, bool)> Legatura::asteptareInMotor() {
    if (!asteptareBlocare_)
        return {};   // the engine's wait blocks: nothing else runs meanwhile
    return [this](int msAsteptate, bool altCalculator) {
        // Work that must not wait shows nothing and takes no input away; long work (a rebuild)
        // has its own wait frame, and a statement of its that runs long is no lock wait.
        if (faraAsteptare_ > 0 || (inTransaction() && felScriere_ == FelScriere::Administrare))
            return true;
        bool continua = true;
        {
            ++asteptari_;
            const auto gata = qScopeGuard([this] { --asteptari_; });
            continua = asteptareBlocare_(msAsteptate, altCalculator);
        }
        // Work put off meanwhile runs on the event loop's next turn: the statement is still
        // waiting, and has ended by the time a turn comes that is not another call of the hook.
        if (!amanate_.empty() && !amanatePostate_) {
            amanatePostate_ = true;
            QMetaObject::invokeMethod(this, [this] { ruleazaAmanate(); }, Qt::QueuedConnection);
        }
        return continua;
    };
}

void Legatura::candEsteLibera(std::function<void()> lucru, const void *fel) {
    if (!asteaptaBlocarea()) {
        lucru();
        return;
    }
    if (fel && std::any_of(amanate_.begin(), amanate_.end(), [fel](const LucruAmanat &a) { return a.fel == fel; }))
        return;
    amanate_.push_back({fel, std::move(lucru)});
}

void Legatura::ruleazaAmanate() {
    amanatePostate_ = false;
    // Delivered by the hook's own pump while the statement still waits: the hook queues the run
    // again when it returns.
    if (asteaptaBlocarea())
        return;
    const auto amanate = std::exchange(amanate_, {});
    for (const LucruAmanat &a : amanate)
        a.lucru();
}

void Legatura::Close() {
    ensureFree();
    closeConnection();
}

QString Legatura::DefaultDatabase() const {
    if (isOpen())
        return catalog_;
    return detail::parseConnectionString(connectionString_).initialCatalog;
}

void Legatura::setDefaultDatabase(const QString &name) {
    if (isOpen() && catalog_.compare(name, Qt::CaseInsensitive) != 0)
        ensureFree();
    connectionString_ = detail::withInitialCatalog(connectionString_, name);
    if (!isOpen() || catalog_.compare(name, Qt::CaseInsensitive) == 0)
        return;
    if (motor_->schimbaCatalogul(name)) {
        catalog_ = name;
        warmListSession();
        return;
    }
    Close();
    openOn(folder_, name);
}

bool Legatura::inTransaction() const {
    return motor_ && motor_->inTransaction();
}

void Legatura::BeginTrans() {
    IncepeScriere(FelScriere::Salvare);
}

void Legatura::IncepeScriere(FelScriere fel) {
    ensureFree();
    if (inTransaction())
        throw Eroare(err::TranzactieDejaDeschisa,
                     QStringLiteral("O tranzactie este deja deschisa pe aceasta conexiune."), kSource);
    felScriere_ = fel;
    detail::RunOptions o = runOptions(effectiveTimeout(-1));
    // A short action's transactions wait for other computers within what its first one left;
    // long work (a rebuild) waits per lock, as it always has.
    if (sePoateRepeta(fel))
        o.actionStarted = detail::inceputulActiunii(*this);
    // A start the engine may try again (it held nothing) waits a little and asks again, until
    // the same end of the action's waits.
    const auto sfarsit = detail::lockWaitEnds(o);
    for (;;) {
        try {
            observed(QStringLiteral("BEGIN IMMEDIATE"), {}, [&] { return motor_->incepeScriere(o); });
            return;
        } catch (const Eroare &e) {
            if (!motor_->inceputReluabil(e) || inTransaction() ||
                (sfarsit && std::chrono::steady_clock::now() >= *sfarsit))
                throw;
        }
        QThread::msleep(5);
    }
}

Legatura::ScriereInSerie::ScriereInSerie(Legatura &legatura) : legatura_(legatura) {
    ++legatura_.scrieriInSerie_;
}

Legatura::ScriereInSerie::~ScriereInSerie() {
    --legatura_.scrieriInSerie_;
}

Legatura::FaraAsteptare::FaraAsteptare(Legatura &legatura) : legatura_(legatura) {
    ++legatura_.faraAsteptare_;
}

Legatura::FaraAsteptare::~FaraAsteptare() {
    --legatura_.faraAsteptare_;
}

bool Legatura::FaraAsteptare::ocupata(const Eroare &e) {
    return detail::erori::esteOcupat(e);
}

void Legatura::CommitTrans() {
    ensureFree();
    if (!inTransaction())
        throw Eroare(err::FaraTranzactie, QStringLiteral("Nu exista o tranzactie deschisa."), kSource);
    runStatement(QStringLiteral("COMMIT"), {}, effectiveTimeout(-1));
}

void Legatura::RollbackTrans() {
    ensureFree();
    if (!inTransaction())
        throw Eroare(err::FaraTranzactie, QStringLiteral("Nu exista o tranzactie deschisa."), kSource);
    runStatement(QStringLiteral("ROLLBACK"), {}, effectiveTimeout(-1));
}

QString Legatura::databasePath() const {
    return motor_ ? motor_->descriereBaza() : QString();
}

QString Legatura::cataloguePath() const {
    return motor_ ? motor_->descriereCatalog() : QString();
}

ProcedureRegistry &Legatura::procedureRegistry() const {
    return registry_ ? *registry_ : ProcedureRegistry::standard();
}

void Legatura::addStatementObserver(StatementObserver *observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Legatura::removeStatementObserver(StatementObserver *observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

int Legatura::effectiveTimeout(int commandTimeout) const {
    if (commandTimeout >= 0)
        return commandTimeout;
    if (procedureTimeout_ >= 0)
        return procedureTimeout_;
    return commandTimeout_;
}

detail::StatementOutcome Legatura::runStatement(const QString &sql, const QVariantList &values,
                                                int timeoutSeconds, bool addRowKey,
                                                const std::function<void(const RandCitit &)> *eachRow) {
    ensureFree();
    return observed(sql, values, [&] {
        detail::RunOptions o = runOptions(timeoutSeconds);
        o.addRowKey = addRowKey;
        if (eachRow)
            o.eachRow = *eachRow;
        return motor_->run(sql, values, o);
    });
}

detail::RunOptions Legatura::runOptions(int timeoutSeconds) const {
    detail::RunOptions o;
    o.timeoutSeconds = timeoutSeconds;
    o.withoutSavepoint = scrieriInSerie_ > 0;
    o.lockWaitSeconds = lockWait(timeoutSeconds);
    o.withoutWaiting = faraAsteptare_ > 0;
    return o;
}

int Legatura::lockWait(int timeoutSeconds) const {
    // The connection time-out raises the command time-out (the login's 300 s) for the statements
    // that take long, not for the wait for another computer: a session or a program holding its
    // rows or the folder's file for minutes (a psql session left open, a computer hung mid-save)
    // would keep every save on its wait frame. The wait ends, busy, at the command time-out a
    // command gets when nobody set one, on a folder as on a server.
    if (!commandTimeoutSet_ && commandTimeout_ > kDefaultCommandTimeout && timeoutSeconds == commandTimeout_)
        return kDefaultCommandTimeout;
    return timeoutSeconds;
}

detail::StatementOutcome Legatura::observed(const QString &sql, const QVariantList &values,
                                            const std::function<detail::StatementOutcome()> &run) {
    const auto observers = observers_;
    detail::StatementOutcome outcome;
    try {
        for (StatementObserver *o : observers)
            o->beforeStatement(sql, values);
        outcome = run();
    } catch (const Eroare &e) {
        for (StatementObserver *o : observers)
            o->afterStatement(sql, values, -1, &e);
        throw;
    }
    for (StatementObserver *o : observers)
        o->afterStatement(sql, values, outcome.recordsAffected, nullptr);
    return outcome;
}

long Legatura::ExecuteRanduri(const QString &sql, const QList<QVariantList> &randuri) {
    ensureFree();
    long total = 0;
    if (scrieriInSerie_ > 0 && isOpen()) {
        const auto observers = observers_;
        const auto inchis = std::make_shared<Recordset>();
        detail::RunOptions options;
        options.timeoutSeconds = effectiveTimeout(-1);
        options.withoutSavepoint = true;
        qsizetype raspunse = 0;
        try {
            const bool ruleaza = motor_->runSeries(
                sql, randuri, options,
                [&](qsizetype i) {
                    for (StatementObserver *o : observers)
                        o->beforeStatement(sql, randuri.at(i));
                },
                [&](qsizetype i, long schimbate) {
                    raspunse = i + 1;
                    total += schimbate;
                    for (StatementObserver *o : observers)
                        o->afterStatement(sql, randuri.at(i), schimbate, nullptr);
                    emitComplete(schimbate, nullptr, adStatusOK, nullptr, inchis.get());
                });
            if (ruleaza)
                return total;
        } catch (const Eroare &e) {
            if (raspunse < randuri.size()) {
                for (StatementObserver *o : observers)
                    o->afterStatement(sql, randuri.at(raspunse), -1, &e);
            }
            emitComplete(-1, &e, adStatusErrorsOccurred, nullptr, nullptr);
            throw;
        }
    }
    for (const QVariantList &rand : randuri) {
        long schimbate = 0;
        Execute(sql, rand, &schimbate);
        total += std::max(schimbate, 0L);
    }
    return total;
}

void Legatura::Parcurge(const QString &sql, const QVariantList &values,
                        const std::function<void(const RandCitit &)> &rand) {
    runStatement(sql, values, effectiveTimeout(-1), false, &rand);
}

detail::StatementOutcome Legatura::runQuiet(const QString &sql, const QVariantList &values) {
    ensureFree();
    detail::RunOptions options;
    options.timeoutSeconds = effectiveTimeout(-1);
    return motor_->run(sql, values, options);
}

void Legatura::runProcedure(const QString &name, Parametri &parameters, int timeoutSeconds) {
    ensureFree();
    const QString text = QStringLiteral("exec ") + name;
    const auto observers = observers_;
    try {
        parameters.convertInputs();
        for (StatementObserver *o : observers)
            o->beforeStatement(text, parameters.values());
        ProcedureRegistry &registry = procedureRegistry();
        if (!registry.contains(name))
            throw Eroare(err::EroareSql,
                         QStringLiteral("Procedura stocata '%1' nu a fost gasita.").arg(name.trimmed()),
                         kSource);
        const int saved = procedureTimeout_;
        procedureTimeout_ = timeoutSeconds;
        try {
            const bool owned = procedureOwnsTransaction_;
            const auto restore = qScopeGuard([&] { procedureOwnsTransaction_ = owned; });
            if (inTransaction() || registry.readsOnly(name) || registry.writesInParts(name)) {
                procedureOwnsTransaction_ = false;
                registry.call(name, *this, parameters);
            } else {
                // A procedure's writes are all or nothing, as the server ran them; a short one
                // the server ended for a deadlock runs again.
                repetaScrierea(*this, FelScriere::Salvare, [&] {
                    Tranzactie tranzactie(*this);
                    procedureOwnsTransaction_ = true;
                    registry.call(name, *this, parameters);
                    procedureOwnsTransaction_ = false;
                    tranzactie.commit();
                });
            }
        } catch (...) {
            procedureTimeout_ = saved;
            throw;
        }
        procedureTimeout_ = saved;
    } catch (const Eroare &e) {
        for (StatementObserver *o : observers)
            o->afterStatement(text, parameters.values(), -1, &e);
        throw;
    }
    for (StatementObserver *o : observers)
        o->afterStatement(text, parameters.values(), -1, nullptr);
}

std::shared_ptr<Recordset> Legatura::Execute(const QString &sql, long *recordsAffected, int options) {
    return executeText(sql, {}, recordsAffected, options, nullptr, nullptr, -1);
}

std::shared_ptr<Recordset> Legatura::Execute(const QString &sql, const QVariantList &values,
                                             long *recordsAffected) {
    return executeText(sql, values, recordsAffected, adCmdText, nullptr, nullptr, -1);
}

std::shared_ptr<Recordset> Legatura::executeText(const QString &sql, const QVariantList &values,
                                                 long *recordsAffected, int options, Comanda *command,
                                                 Parametri *commandParameters, int timeoutSeconds) {
    auto recordset = std::make_shared<Recordset>();
    long affected = -1;
    try {
        ensureOpen();
        const bool table = options >= 0 && (options & (adCmdTable | adCmdTableDirect));
        const QString text = table ? detail::selectAllFrom(sql) : sql;
        if (auto call = table ? std::nullopt : detail::parseExecCall(text)) {
            // "exec Name args": the literals become input parameters, "?" takes the next value.
            Parametri parameters;
            qsizetype next = 0;
            for (const auto &arg : call->arguments) {
                QVariant v = arg.value;
                if (arg.placeholder) {
                    if (next >= values.size())
                        throw Eroare(err::EroareSql, QStringLiteral("Lipseste valoarea unui parametru: %1").arg(sql),
                                     kSource);
                    v = values.at(next++);
                }
                parameters.Append(Parametru(arg.name, adVariant, adParamInput, 0, v));
            }
            // A command that names its procedure without arguments passes its own parameters,
            // so outputs come back into them.
            Parametri &used = (call->arguments.isEmpty() && commandParameters) ? *commandParameters : parameters;
            runProcedure(call->name, used, effectiveTimeout(timeoutSeconds));
        } else {
            auto outcome = runStatement(text, values, effectiveTimeout(timeoutSeconds));
            affected = outcome.recordsAffected;
            if (outcome.rows && !(options >= 0 && (options & adExecuteNoRecords))) {
                recordset->active_ = this;
                recordset->last_ = this;
                recordset->source_ = text;
                recordset->sourceValues_ = values;
                recordset->cursorLocation_ = adUseClient;
                recordset->cursorType_ = adOpenStatic;
                recordset->adoptRows(std::move(outcome.rows), true);
            }
        }
    } catch (const Eroare &e) {
        emitComplete(-1, &e, adStatusErrorsOccurred, command, nullptr);
        throw;
    }
    if (recordsAffected)
        *recordsAffected = affected;
    emitComplete(affected, nullptr, adStatusOK, command, recordset.get());
    return recordset;
}

void Legatura::emitComplete(long recordsAffected, const Eroare *error, int status, Comanda *command,
                            Recordset *recordset) {
    Q_EMIT ExecuteComplete(recordsAffected, error, status, command, recordset, this);
}

std::shared_ptr<detail::AsyncQuery> Legatura::startAsync(Recordset *recordset, const QString &sql,
                                                         const QVariantList &values, bool addRowKey,
                                                         bool readWhereOpened) {
    ensureOpen();
    auto q = std::make_shared<detail::AsyncQuery>();
    motor_->pregatesteAsincron(*q);
    q->sql = sql;
    q->values = values;
    q->timeoutSeconds = effectiveTimeout(-1);
    q->addRowKey = addRowKey;
    q->readWhereOpened = readWhereOpened;
    q->deliveredNextTurn = asyncMode_ == AsyncMode::Deferred;
    q->blockRows = asyncBlockRows_;
    q->registry = &procedureRegistry();
    // Closing a recordset (or dropping its rows) while the worker still reads stops the worker.
    q->feed->cancel = [weak = std::weak_ptr<detail::AsyncQuery>(q)] {
        if (auto p = weak.lock())
            p->cancel();
    };
    q->recordset = recordset;
    pending_.push_back(q);

    const auto notify = [this, q] {
        QMetaObject::invokeMethod(this, [this, q] { asyncFinished(q); }, Qt::QueuedConnection);
    };
    try {
        for (StatementObserver *o : std::vector<StatementObserver *>(observers_))
            o->beforeStatement(sql, values);
        motor_->verificaAsincron();
    } catch (const Eroare &e) {
        // Reported like any other failure: through the completion, after Open has returned.
        q->error = e;
        notify();
        q->markDone();
        return q;
    }
    detail::startAsyncQuery(q, notify);
    return q;
}

void Legatura::asyncFinished(const std::shared_ptr<detail::AsyncQuery> &query) {
    // The window that awaits the list may read more of it, or run statements of its own, on
    // taking it: not inside a statement of this connection that waits for a lock.
    if (asyncMode_ == AsyncMode::Deferred)
        candEsteLibera([this, query] { deliver(query); });
}

void Legatura::deliverCompletions() {
    const auto started = pending_;
    for (const auto &q : started) {
        q->waitUntilDone();
        deliver(q);
    }
}

void Legatura::deliver(const std::shared_ptr<detail::AsyncQuery> &q) {
    if (q->delivered)
        return;
    q->delivered = true;
    pending_.erase(std::remove(pending_.begin(), pending_.end(), q), pending_.end());

    Recordset *recordset = q->recordset;
    const bool cancelled = q->cancelledByRecordset || q->cancelled;
    const Eroare *error = q->error ? &*q->error : nullptr;
    const int status = cancelled ? adStatusCancelled : error ? adStatusErrorsOccurred : adStatusOK;
    if (recordset && recordset->job_ == q)
        recordset->asyncCompleted(std::move(q->rows), status != adStatusOK);
    for (StatementObserver *o : std::vector<StatementObserver *>(observers_))
        o->afterStatement(q->sql, q->values, q->recordsAffected, error);
    // A recordset destroyed while its query ran has nobody waiting for it.
    if (!q->recordsetGone)
        emitComplete(q->recordsAffected, error, status, nullptr, recordset);
    detail::afterFirstPage(q);
}

}  // namespace platform::db
