/*
 * Keeps the counter's state in one SQLite database. The constructor creates the file, switches to
 * WAL, applies the schema and adds the columns older order tables lack. Every save binds a
 * record's fields positionally in table column order and runs one INSERT, REPLACE or DELETE. Every
 * load reads rows by column index back into records, so the field order in saves, loads and
 * kSchema must agree. Statements are prepared once, cached and reset before reuse. begin, commit
 * and rollback group writes, and nothing here takes a lock.
 */
#include "counter/CounterStore.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>
#include <stdexcept>
#include <string>

namespace pravex::counter {

namespace {

// Each table is created only if missing, so running this on an existing database changes nothing.
// A column added later needs ALTER TABLE, as addOrderColumns does. The column order here is the
// bind order of the matching save and the read order of its load.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value INTEGER);
CREATE TABLE IF NOT EXISTS accounts(account TEXT PRIMARY KEY, name TEXT, rights TEXT, status TEXT,
  salt TEXT, hash TEXT, failures INTEGER, locked INTEGER, statement INTEGER, login_kind TEXT, initial REAL);
CREATE TABLE IF NOT EXISTS funds(account TEXT, currency TEXT, pre_balance REAL, deposit REAL, withdraw REAL,
  close_profit REAL, commission REAL, PRIMARY KEY(account, currency));
CREATE TABLE IF NOT EXISTS orders(order_no INTEGER PRIMARY KEY, account TEXT, trading_code TEXT, code TEXT,
  exchange TEXT, direction TEXT, offset_flag TEXT, hedge TEXT, volume INTEGER, price REAL, market INTEGER,
  status TEXT, traded INTEGER, cancelled INTEGER, trade_date INTEGER, insert_time INTEGER, cancel_time INTEGER,
  session_id INTEGER, request_no INTEGER, frozen_margin REAL, frozen_fee REAL, traded_amount REAL,
  close_history INTEGER, close_today INTEGER, text TEXT, source INTEGER DEFAULT 0, arbit_code TEXT DEFAULT '');
CREATE TABLE IF NOT EXISTS trades(trade_id INTEGER PRIMARY KEY, order_no INTEGER, account TEXT, trading_code TEXT,
  code TEXT, exchange TEXT, direction TEXT, offset_flag TEXT, hedge TEXT, price REAL, volume INTEGER,
  trade_date INTEGER, trade_time INTEGER, fee REAL, close_profit REAL);
CREATE TABLE IF NOT EXISTS positions(account TEXT, code TEXT, direction TEXT, hedge TEXT, exchange TEXT,
  today INTEGER, history INTEGER, frozen_today INTEGER, frozen_history INTEGER, hold_today REAL,
  hold_history REAL, open_amount REAL, PRIMARY KEY(account, code, direction, hedge));
CREATE TABLE IF NOT EXISTS settles(code TEXT PRIMARY KEY, pre_settle REAL);
CREATE TABLE IF NOT EXISTS statement_days(account TEXT, trade_date INTEGER, body TEXT,
  PRIMARY KEY(account, trade_date));
CREATE TABLE IF NOT EXISTS statement_confirms(account TEXT PRIMARY KEY, trade_date INTEGER);
CREATE TABLE IF NOT EXISTS bank_accounts(account TEXT, currency TEXT, bank_id TEXT, bank_name TEXT,
  bank_account TEXT, salt TEXT, hash TEXT, balance REAL, PRIMARY KEY(account, currency, bank_id));
CREATE TABLE IF NOT EXISTS fund_passwords(account TEXT PRIMARY KEY, salt TEXT, hash TEXT);
CREATE TABLE IF NOT EXISTS option_funds(account TEXT PRIMARY KEY, balance REAL);
CREATE TABLE IF NOT EXISTS bank_transfers(serial_no INTEGER PRIMARY KEY, account TEXT, trade_date INTEGER,
  time INTEGER, bank_id TEXT, bank_name TEXT, bank_account TEXT, currency TEXT, type TEXT, status TEXT,
  amount REAL, status_text TEXT, remark TEXT);
CREATE TABLE IF NOT EXISTS login_log(id INTEGER PRIMARY KEY AUTOINCREMENT, account TEXT, kind TEXT, text TEXT,
  peer TEXT, at TEXT);
CREATE TABLE IF NOT EXISTS messages(number INTEGER PRIMARY KEY, account TEXT, date INTEGER, time INTEGER,
  kind TEXT, title TEXT, content TEXT);
CREATE TABLE IF NOT EXISTS message_reads(account TEXT, number INTEGER, PRIMARY KEY(account, number));
CREATE TABLE IF NOT EXISTS exec_applications(serial_no INTEGER PRIMARY KEY, account TEXT, trading_code TEXT,
  code TEXT, exchange TEXT, flag TEXT, hedge TEXT, position TEXT, futures_hedge INTEGER, volume INTEGER,
  multiplier INTEGER, status TEXT, trade_date INTEGER, time INTEGER, frozen_margin REAL, frozen_fee REAL, text TEXT);
CREATE TABLE IF NOT EXISTS hedge_settings(account TEXT, exchange TEXT, code TEXT, type TEXT, product TEXT,
  series TEXT, trading_code TEXT, flag TEXT, amount INTEGER, PRIMARY KEY(account, exchange, code, type, product, series));
CREATE TABLE IF NOT EXISTS hedge_flows(serial_no INTEGER PRIMARY KEY, account TEXT, trading_code TEXT, exchange TEXT,
  code TEXT, type TEXT, flag TEXT, action TEXT, amount INTEGER, date INTEGER, time INTEGER, remark TEXT);
CREATE TABLE IF NOT EXISTS combinations(account TEXT, exchange TEXT, leg1 TEXT, leg2 TEXT, first_bs TEXT,
  hedge1 TEXT, hedge2 TEXT, trading_code TEXT, type TEXT, volume INTEGER,
  PRIMARY KEY(account, exchange, leg1, leg2, first_bs, hedge1, hedge2));
CREATE TABLE IF NOT EXISTS comb_orders(order_no INTEGER PRIMARY KEY, account TEXT, trading_code TEXT, exchange TEXT,
  leg1 TEXT, leg2 TEXT, action TEXT, first_bs TEXT, hedge TEXT, type TEXT, status TEXT, volume INTEGER, time INTEGER);
)";

// A NULL column yields a null QString rather than an error.
QString col(sqlite3_stmt* st, int i) {
    const unsigned char* t = sqlite3_column_text(st, i);
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
}
// Reads the first byte of the text, giving def for NULL or empty text. A multi-byte UTF-8
// character would yield only its first byte.
char colChar(sqlite3_stmt* st, int i, char def) {
    const unsigned char* t = sqlite3_column_text(st, i);
    return t && *t ? char(*t) : def;
}

// Binds parameters left to right from index 1, each call moving to the next, so
// Binder{st}(a)(b)(c) fills ?,?,? in order. A char binds as one-character text and a bool as 0 or
// 1.
struct Binder {
    sqlite3_stmt* st;
    int n = 1;
    Binder& operator()(const QString& s) {
        QByteArray b = s.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b is destroyed
        // when this call returns.
        sqlite3_bind_text(st, n++, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Binder& operator()(char c) { return (*this)(QString(QChar::fromLatin1(c))); }
    Binder& operator()(int v) { sqlite3_bind_int(st, n++, v); return *this; }
    Binder& operator()(bool v) { sqlite3_bind_int(st, n++, v ? 1 : 0); return *this; }
    Binder& operator()(double v) { sqlite3_bind_double(st, n++, v); return *this; }
};

}  // namespace

// Opening with O_CREAT and mode 0600 sets the permissions only when the file is new; an existing
// file keeps its mode. A failure here is ignored, leaving sqlite3_open_v2 to report it. An
// in-memory database has no file to create.
CounterStore::CounterStore(const QString& path) {
    // A new database is created owner-only (it holds accounts and password
    // hashes); SQLite gives its journal files the same permissions.
    if (path != QLatin1String(":memory:")) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    // SQLITE_OPEN_NOMUTEX drops SQLite's own locking of the connection, so calls on one store must
    // not overlap. On failure SQLite can still hand back a handle, so it is closed before the
    // exception is thrown.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("CounterStore: cannot open " + path.toStdString() + ": " + msg);
    }
    // WAL lets readers proceed while a write is open, and synchronous NORMAL syncs less often than
    // the default in that mode. The schema must exist before addOrderColumns inspects the orders
    // table.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    exec(kSchema);
    addOrderColumns();
}

// Databases written before orders kept their source and combination code.
void CounterStore::addOrderColumns() {
    // Column 1 of table_info is the column name. Both columns are added together when source is
    // missing. A database made from kSchema already has both.
    bool hasSource = false;
    auto* st = prepare("PRAGMA table_info(orders)");
    while (sqlite3_step(st) == SQLITE_ROW)
        if (col(st, 1) == QLatin1String("source"))
            hasSource = true;
    // The reset leaves the cached statement ready for its next use.
    sqlite3_reset(st);
    if (!hasSource) {
        exec("ALTER TABLE orders ADD COLUMN source INTEGER DEFAULT 0");
        exec("ALTER TABLE orders ADD COLUMN arbit_code TEXT DEFAULT ''");
    }
}

// Cached statements are finalized before closing, because sqlite3_close refuses a connection that
// still has unfinalized statements.
CounterStore::~CounterStore() {
    for (auto* st : std::as_const(cache_))
        sqlite3_finalize(st);
    if (db_)
        sqlite3_close(db_);
}

// sqlite3_exec runs every statement in sql, which is how the whole schema goes in with one call.
// The error text SQLite allocates is freed before throwing.
void CounterStore::exec(const char* sql) const {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error("CounterStore::exec: " + msg);
    }
}

// A cached statement is reset and its bindings cleared, so values bound by an earlier call can't
// carry into this one. The cache is looked up by the sql argument, and the call sites pass string
// literals, so each query is prepared once.
sqlite3_stmt* CounterStore::prepare(const char* sql) const {
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        sqlite3_reset(*it);
        sqlite3_clear_bindings(*it);
        return *it;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("CounterStore::prepare: ") + sqlite3_errmsg(db_));
    cache_.insert(sql, st);
    return st;
}

// SQLITE_ROW counts as success, so a statement that returns rows doesn't throw; only its first
// step runs. The reset lets the cached statement be reused.
void CounterStore::step(sqlite3_stmt* st) const {
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string("CounterStore::step: ") + sqlite3_errmsg(db_));
    sqlite3_reset(st);
}

void CounterStore::begin() { exec("BEGIN"); }
void CounterStore::commit() { exec("COMMIT"); }
// ROLLBACK runs only while a transaction is open, so calling this when none is open doesn't raise
// an SQLite error.
void CounterStore::rollback() {
    if (!sqlite3_get_autocommit(db_))
        exec("ROLLBACK");
}

// Returns def when the key has no row.
int CounterStore::metaInt(const QString& key, int def) const {
    auto* st = prepare("SELECT value FROM meta WHERE key=?");
    Binder{st}(key);
    int v = def;
    if (sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int(st, 0);
    sqlite3_reset(st);
    return v;
}

void CounterStore::setMetaInt(const QString& key, int value) {
    auto* st = prepare("INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)");
    Binder{st}(key)(value);
    step(st);
}

// Replaces the whole row keyed by account. The eleven values follow the accounts column order.
void CounterStore::saveAccount(const AccountInfo& a) {
    auto* st = prepare("INSERT OR REPLACE INTO accounts VALUES(?,?,?,?,?,?,?,?,?,?,?)");
    Binder{st}(a.account)(a.name)(a.rights)(a.status)(a.salt)(a.passwordHash)(a.failures)(a.locked)(a.statementFlag)(
        a.loginKind)(a.initialBalance);
    step(st);
}

// A NULL or empty status or login kind reads as '0'.
QVector<AccountInfo> CounterStore::loadAccounts() const {
    QVector<AccountInfo> out;
    auto* st = prepare("SELECT * FROM accounts ORDER BY account");
    while (sqlite3_step(st) == SQLITE_ROW) {
        AccountInfo a;
        a.account = col(st, 0);
        a.name = col(st, 1);
        a.rights = col(st, 2);
        a.status = colChar(st, 3, '0');
        a.salt = col(st, 4);
        a.passwordHash = col(st, 5);
        a.failures = sqlite3_column_int(st, 6);
        a.locked = sqlite3_column_int(st, 7) != 0;
        a.statementFlag = sqlite3_column_int(st, 8) != 0;
        a.loginKind = colChar(st, 9, '0');
        a.initialBalance = sqlite3_column_double(st, 10);
        out.push_back(a);
    }
    sqlite3_reset(st);
    return out;
}

// Only the balance, deposits, withdrawals, close profit and commission are stored. Frozen margin
// and fee have no columns, so loadFunds never restores them.
void CounterStore::saveFunds(const Funds& f) {
    auto* st = prepare("INSERT OR REPLACE INTO funds VALUES(?,?,?,?,?,?,?)");
    Binder{st}(f.account)(f.currency)(f.preBalance)(f.deposit)(f.withdraw)(f.closeProfit)(f.commission);
    step(st);
}

QVector<Funds> CounterStore::loadFunds() const {
    QVector<Funds> out;
    auto* st = prepare("SELECT * FROM funds");
    while (sqlite3_step(st) == SQLITE_ROW) {
        Funds f;
        f.account = col(st, 0);
        f.currency = colChar(st, 1, '0');
        f.preBalance = sqlite3_column_double(st, 2);
        f.deposit = sqlite3_column_double(st, 3);
        f.withdraw = sqlite3_column_double(st, 4);
        f.closeProfit = sqlite3_column_double(st, 5);
        f.commission = sqlite3_column_double(st, 6);
        out.push_back(f);
    }
    sqlite3_reset(st);
    return out;
}

// There are 27 placeholders for 27 columns. On a migrated database, ALTER TABLE appended source
// and arbit_code last, so the order still matches kSchema.
void CounterStore::saveOrder(const Order& o) {
    auto* st = prepare("INSERT OR REPLACE INTO orders VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Binder{st}(o.orderNo)(o.account)(o.tradingCode)(o.code)(o.exchange)(o.direction)(o.offsetFlag)(o.hedge)(o.volume)(
        o.price)(o.market)(o.status)(o.traded)(o.cancelled)(o.tradeDate)(o.insertTime)(o.cancelTime)(o.sessionId)(
        o.requestNo)(o.frozenMargin)(o.frozenFee)(o.tradedAmount)(o.closeHistory)(o.closeToday)(o.text)(o.source)(o.arbitCode);
    step(st);
}

QVector<Order> CounterStore::loadOrders() const {
    QVector<Order> out;
    auto* st = prepare("SELECT * FROM orders ORDER BY order_no");
    while (sqlite3_step(st) == SQLITE_ROW) {
        Order o;
        int i = 0;
        // i walks the columns in schema order, so a new column must be read at its own place.
        o.orderNo = sqlite3_column_int(st, i++);
        o.account = col(st, i++);
        o.tradingCode = col(st, i++);
        o.code = col(st, i++);
        o.exchange = col(st, i++);
        o.direction = colChar(st, i++, '1');
        o.offsetFlag = colChar(st, i++, '1');
        o.hedge = colChar(st, i++, '0');
        o.volume = sqlite3_column_int(st, i++);
        o.price = sqlite3_column_double(st, i++);
        o.market = sqlite3_column_int(st, i++) != 0;
        o.status = colChar(st, i++, '1');
        o.traded = sqlite3_column_int(st, i++);
        o.cancelled = sqlite3_column_int(st, i++);
        o.tradeDate = sqlite3_column_int(st, i++);
        o.insertTime = sqlite3_column_int(st, i++);
        o.cancelTime = sqlite3_column_int(st, i++);
        o.sessionId = sqlite3_column_int(st, i++);
        o.requestNo = sqlite3_column_int(st, i++);
        o.frozenMargin = sqlite3_column_double(st, i++);
        o.frozenFee = sqlite3_column_double(st, i++);
        o.tradedAmount = sqlite3_column_double(st, i++);
        o.closeHistory = sqlite3_column_int(st, i++);
        o.closeToday = sqlite3_column_int(st, i++);
        o.text = col(st, i++);
        o.source = sqlite3_column_int(st, i++);
        o.arbitCode = col(st, i++);
        out.push_back(o);
    }
    sqlite3_reset(st);
    return out;
}

void CounterStore::saveTrade(const Trade& t) {
    auto* st = prepare("INSERT OR REPLACE INTO trades VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Binder{st}(t.tradeId)(t.orderNo)(t.account)(t.tradingCode)(t.code)(t.exchange)(t.direction)(t.offsetFlag)(t.hedge)(
        t.price)(t.volume)(t.tradeDate)(t.tradeTime)(t.fee)(t.closeProfit);
    step(st);
}

QVector<Trade> CounterStore::loadTrades() const {
    QVector<Trade> out;
    auto* st = prepare("SELECT * FROM trades ORDER BY trade_id");
    while (sqlite3_step(st) == SQLITE_ROW) {
        Trade t;
        int i = 0;
        t.tradeId = sqlite3_column_int(st, i++);
        t.orderNo = sqlite3_column_int(st, i++);
        t.account = col(st, i++);
        t.tradingCode = col(st, i++);
        t.code = col(st, i++);
        t.exchange = col(st, i++);
        t.direction = colChar(st, i++, '1');
        t.offsetFlag = colChar(st, i++, '1');
        t.hedge = colChar(st, i++, '0');
        t.price = sqlite3_column_double(st, i++);
        t.volume = sqlite3_column_int(st, i++);
        t.tradeDate = sqlite3_column_int(st, i++);
        t.tradeTime = sqlite3_column_int(st, i++);
        t.fee = sqlite3_column_double(st, i++);
        t.closeProfit = sqlite3_column_double(st, i++);
        out.push_back(t);
    }
    sqlite3_reset(st);
    return out;
}

void CounterStore::savePosition(const Position& p) {
    // A position with no lots and nothing frozen is deleted rather than stored as zeros. Any hold
    // amounts left on it are dropped with the row.
    if (p.total() == 0 && p.frozenToday == 0 && p.frozenHistory == 0) {
        auto* st = prepare("DELETE FROM positions WHERE account=? AND code=? AND direction=? AND hedge=?");
        Binder{st}(p.account)(p.code)(p.direction)(p.hedge);
        step(st);
        return;
    }
    auto* st = prepare("INSERT OR REPLACE INTO positions VALUES(?,?,?,?,?,?,?,?,?,?,?,?)");
    Binder{st}(p.account)(p.code)(p.direction)(p.hedge)(p.exchange)(p.today)(p.history)(p.frozenToday)(p.frozenHistory)(
        p.holdAmountToday)(p.holdAmountHistory)(p.openAmount);
    step(st);
}

QVector<Position> CounterStore::loadPositions() const {
    QVector<Position> out;
    auto* st = prepare("SELECT * FROM positions ORDER BY account, code, direction, hedge");
    while (sqlite3_step(st) == SQLITE_ROW) {
        Position p;
        int i = 0;
        p.account = col(st, i++);
        p.code = col(st, i++);
        p.direction = colChar(st, i++, '1');
        p.hedge = colChar(st, i++, '0');
        p.exchange = col(st, i++);
        p.today = sqlite3_column_int(st, i++);
        p.history = sqlite3_column_int(st, i++);
        p.frozenToday = sqlite3_column_int(st, i++);
        p.frozenHistory = sqlite3_column_int(st, i++);
        p.holdAmountToday = sqlite3_column_double(st, i++);
        p.holdAmountHistory = sqlite3_column_double(st, i++);
        p.openAmount = sqlite3_column_double(st, i++);
        out.push_back(p);
    }
    sqlite3_reset(st);
    return out;
}

void CounterStore::saveSettle(const QString& code, double preSettle) {
    auto* st = prepare("INSERT OR REPLACE INTO settles VALUES(?,?)");
    Binder{st}(code)(preSettle);
    step(st);
}

QHash<QString, double> CounterStore::loadSettles() const {
    QHash<QString, double> out;
    auto* st = prepare("SELECT code, pre_settle FROM settles");
    while (sqlite3_step(st) == SQLITE_ROW)
        out.insert(col(st, 0), sqlite3_column_double(st, 1));
    sqlite3_reset(st);
    return out;
}

// One body per account and trade date; writing the same day again replaces it.
void CounterStore::saveStatement(const QString& account, int tradeDate, const QString& text) {
    auto* st = prepare("INSERT OR REPLACE INTO statement_days VALUES(?,?,?)");
    Binder{st}(account)(tradeDate)(text);
    step(st);
}

QVector<StoredStatement> CounterStore::loadStatements() const {
    QVector<StoredStatement> out;
    auto* st = prepare("SELECT account, trade_date, body FROM statement_days ORDER BY account, trade_date");
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back({col(st, 0), sqlite3_column_int(st, 1), col(st, 2)});
    sqlite3_reset(st);
    return out;
}

void CounterStore::saveStatementConfirm(const QString& account, int tradeDate) {
    // One confirmation per account; each save overwrites the trade date.
    auto* st = prepare("INSERT OR REPLACE INTO statement_confirms VALUES(?,?)");
    Binder{st}(account)(tradeDate);
    step(st);
}

QHash<QString, int> CounterStore::loadStatementConfirms() const {
    QHash<QString, int> out;
    auto* st = prepare("SELECT account, trade_date FROM statement_confirms");
    while (sqlite3_step(st) == SQLITE_ROW)
        out.insert(col(st, 0), sqlite3_column_int(st, 1));
    sqlite3_reset(st);
    return out;
}

void CounterStore::appendLoginLog(const QString& account, const QString& kind, const QString& text, const QString& peer) {
    auto* st = prepare("INSERT INTO login_log(account, kind, text, peer, at) VALUES(?,?,?,?,?)");
    // The timestamp is local time in ISO format. Ids increase with each insert, and lastLogin
    // orders by them.
    Binder{st}(account)(kind)(text)(peer)(QDateTime::currentDateTime().toString(Qt::ISODate));
    step(st);
}

LastLogin CounterStore::lastLogin(const QString& account) const {
    // Only kind 'L' rows count as logins, newest by id, so password-change entries ('F', 'P') are
    // skipped. With no login, the result keeps its defaults.
    auto* st = prepare("SELECT at, peer FROM login_log WHERE account=? AND kind='L' ORDER BY id DESC LIMIT 1");
    Binder{st}(account);
    LastLogin out;
    if (sqlite3_step(st) == SQLITE_ROW) {
        out.at = QDateTime::fromString(col(st, 0), Qt::ISODate);
        out.peer = col(st, 1);
    }
    sqlite3_reset(st);
    return out;
}

void CounterStore::saveMessage(const StoredMessage& m) {
    auto* st = prepare("INSERT OR REPLACE INTO messages VALUES(?,?,?,?,?,?,?)");
    Binder{st}(m.number)(m.account)(m.date)(m.time)(m.kind)(m.title)(m.content);
    step(st);
}

QVector<StoredMessage> CounterStore::loadMessages() const {
    QVector<StoredMessage> out;
    auto* st = prepare("SELECT number, account, date, time, kind, title, content FROM messages ORDER BY number");
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back({sqlite3_column_int(st, 0), col(st, 1), sqlite3_column_int(st, 2), sqlite3_column_int(st, 3),
                       colChar(st, 4, '0'), col(st, 5), col(st, 6)});
    sqlite3_reset(st);
    return out;
}

void CounterStore::saveMessageRead(const QString& account, int number) {
    // INSERT OR IGNORE makes marking the same message read twice a no-op.
    auto* st = prepare("INSERT OR IGNORE INTO message_reads VALUES(?,?)");
    Binder{st}(account)(number);
    step(st);
}

QVector<std::pair<QString, int>> CounterStore::loadMessageReads() const {
    QVector<std::pair<QString, int>> out;
    auto* st = prepare("SELECT account, number FROM message_reads ORDER BY account, number");
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back({col(st, 0), sqlite3_column_int(st, 1)});
    sqlite3_reset(st);
    return out;
}

int CounterStore::loginLogCount(const QString& account) const {
    // Counts rows of every kind for the account.
    auto* st = prepare("SELECT COUNT(*) FROM login_log WHERE account=?");
    Binder{st}(account);
    int n = 0;
    if (sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_reset(st);
    return n;
}

// --- Bank side ---------------------------------------------------------------

void CounterStore::saveBankBinding(const BankBinding& b) {
    // One row per account, currency and bank id; saving the same binding again overwrites it.
    auto* st = prepare("INSERT OR REPLACE INTO bank_accounts VALUES(?,?,?,?,?,?,?,?)");
    Binder{st}(b.account)(b.currency)(b.bankId)(b.bankName)(b.bankAccount)(b.salt)(b.hash)(b.bankBalance);
    step(st);
}

QVector<BankBinding> CounterStore::loadBankBindings() const {
    QVector<BankBinding> out;
    auto* st = prepare("SELECT * FROM bank_accounts ORDER BY account, currency, bank_id");
    while (sqlite3_step(st) == SQLITE_ROW) {
        BankBinding b;
        b.account = col(st, 0);
        b.currency = colChar(st, 1, '0');
        b.bankId = col(st, 2);
        b.bankName = col(st, 3);
        b.bankAccount = col(st, 4);
        b.salt = col(st, 5);
        b.hash = col(st, 6);
        b.bankBalance = sqlite3_column_double(st, 7);
        out.push_back(b);
    }
    sqlite3_reset(st);
    return out;
}

void CounterStore::saveFundPassword(const QString& account, const QString& salt, const QString& hash) {
    // Replaces any earlier salt and hash of the account.
    auto* st = prepare("INSERT OR REPLACE INTO fund_passwords VALUES(?,?,?)");
    Binder{st}(account)(salt)(hash);
    step(st);
}

QHash<QString, std::pair<QString, QString>> CounterStore::loadFundPasswords() const {
    QHash<QString, std::pair<QString, QString>> out;
    auto* st = prepare("SELECT account, salt, hash FROM fund_passwords");
    while (sqlite3_step(st) == SQLITE_ROW)
        out.insert(col(st, 0), {col(st, 1), col(st, 2)});
    sqlite3_reset(st);
    return out;
}

void CounterStore::saveOptionCash(const QString& account, double amount) {
    // One balance per account, replaced on each save.
    auto* st = prepare("INSERT OR REPLACE INTO option_funds VALUES(?,?)");
    Binder{st}(account)(amount);
    step(st);
}

QHash<QString, double> CounterStore::loadOptionCash() const {
    QHash<QString, double> out;
    auto* st = prepare("SELECT account, balance FROM option_funds");
    while (sqlite3_step(st) == SQLITE_ROW)
        out.insert(col(st, 0), sqlite3_column_double(st, 1));
    sqlite3_reset(st);
    return out;
}

void CounterStore::saveTransfer(const BankTransfer& t) {
    auto* st = prepare("INSERT OR REPLACE INTO bank_transfers VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Binder{st}(t.serialNo)(t.account)(t.tradeDate)(t.time)(t.bankId)(t.bankName)(t.bankAccount)(t.currency)(t.type)(
        t.status)(t.amount)(t.statusText)(t.remark);
    step(st);
}

// Missing currency, type and status read as '0', '1' and '2'.
QVector<BankTransfer> CounterStore::loadTransfers() const {
    QVector<BankTransfer> out;
    auto* st = prepare("SELECT * FROM bank_transfers ORDER BY serial_no");
    while (sqlite3_step(st) == SQLITE_ROW) {
        BankTransfer t;
        t.serialNo = sqlite3_column_int(st, 0);
        t.account = col(st, 1);
        t.tradeDate = sqlite3_column_int(st, 2);
        t.time = sqlite3_column_int(st, 3);
        t.bankId = col(st, 4);
        t.bankName = col(st, 5);
        t.bankAccount = col(st, 6);
        t.currency = colChar(st, 7, '0');
        t.type = colChar(st, 8, '1');
        t.status = colChar(st, 9, '2');
        t.amount = sqlite3_column_double(st, 10);
        t.statusText = col(st, 11);
        t.remark = col(st, 12);
        out.push_back(t);
    }
    sqlite3_reset(st);
    return out;
}

// --- Option books --------------------------------------------------------------

void CounterStore::saveApplication(const ExecApplication& a) {
    // Keyed by serial number, so the same call stores a new application and each later change to
    // its status or frozen amounts.
    auto* st = prepare("INSERT OR REPLACE INTO exec_applications VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Binder{st}(a.serialNo)(a.account)(a.tradingCode)(a.code)(a.exchange)(a.flag)(a.hedge)(a.position)(a.futuresHedge)(
        a.volume)(a.multiplier)(a.status)(a.tradeDate)(a.time)(a.frozenMargin)(a.frozenFee)(a.text);
    step(st);
}

void CounterStore::deleteApplication(int serialNo) {
    auto* st = prepare("DELETE FROM exec_applications WHERE serial_no=?");
    Binder{st}(serialNo);
    step(st);
}

// Missing flag, position and status read as '1', '2' and '2'.
QVector<ExecApplication> CounterStore::loadApplications() const {
    QVector<ExecApplication> out;
    auto* st = prepare("SELECT * FROM exec_applications ORDER BY serial_no");
    while (sqlite3_step(st) == SQLITE_ROW) {
        ExecApplication a;
        int i = 0;
        a.serialNo = sqlite3_column_int(st, i++);
        a.account = col(st, i++);
        a.tradingCode = col(st, i++);
        a.code = col(st, i++);
        a.exchange = col(st, i++);
        a.flag = colChar(st, i++, '1');
        a.hedge = colChar(st, i++, '0');
        a.position = colChar(st, i++, '2');
        a.futuresHedge = sqlite3_column_int(st, i++) != 0;
        a.volume = sqlite3_column_int(st, i++);
        a.multiplier = sqlite3_column_int(st, i++);
        a.status = colChar(st, i++, '2');
        a.tradeDate = sqlite3_column_int(st, i++);
        a.time = sqlite3_column_int(st, i++);
        a.frozenMargin = sqlite3_column_double(st, i++);
        a.frozenFee = sqlite3_column_double(st, i++);
        a.text = col(st, i++);
        out.push_back(a);
    }
    sqlite3_reset(st);
    return out;
}

// REPLACE drops the row it replaces and adds a new one: loaded by rowid, the
// replacing setting comes last, as it does in the engine's list.
void CounterStore::saveHedgeSetting(const HedgeSettingRec& s) {
    auto* st = prepare("INSERT OR REPLACE INTO hedge_settings VALUES(?,?,?,?,?,?,?,?,?)");
    Binder{st}(s.account)(s.exchange)(s.code)(s.type)(s.product)(s.series)(s.tradingCode)(s.flag)(s.amount);
    step(st);
}

void CounterStore::deleteHedgeSetting(const HedgeSettingRec& s) {
    // Matches the full key, including product and series, so a setting that differs in any of them
    // is left alone.
    auto* st = prepare("DELETE FROM hedge_settings WHERE account=? AND exchange=? AND code=? AND type=? AND product=? "
                       "AND series=?");
    Binder{st}(s.account)(s.exchange)(s.code)(s.type)(s.product)(s.series);
    step(st);
}

QVector<HedgeSettingRec> CounterStore::loadHedgeSettings() const {
    QVector<HedgeSettingRec> out;
    // rowid order restores the engine's list order, as described above saveHedgeSetting.
    auto* st = prepare("SELECT * FROM hedge_settings ORDER BY rowid");
    while (sqlite3_step(st) == SQLITE_ROW) {
        HedgeSettingRec s;
        int i = 0;
        s.account = col(st, i++);
        s.exchange = col(st, i++);
        s.code = col(st, i++);
        s.type = colChar(st, i++, '0');
        s.product = col(st, i++);
        s.series = col(st, i++);
        s.tradingCode = col(st, i++);
        s.flag = colChar(st, i++, '1');
        s.amount = sqlite3_column_int(st, i++);
        out.push_back(s);
    }
    sqlite3_reset(st);
    return out;
}

void CounterStore::saveHedgeFlow(const HedgeFlowRec& f) {
    // Keyed by serial number; saving a flow with an existing serial replaces that row.
    auto* st = prepare("INSERT OR REPLACE INTO hedge_flows VALUES(?,?,?,?,?,?,?,?,?,?,?,?)");
    Binder{st}(f.serialNo)(f.account)(f.tradingCode)(f.exchange)(f.code)(f.type)(f.flag)(f.action)(f.amount)(f.date)(
        f.time)(f.remark);
    step(st);
}

QVector<HedgeFlowRec> CounterStore::loadHedgeFlows() const {
    QVector<HedgeFlowRec> out;
    auto* st = prepare("SELECT * FROM hedge_flows ORDER BY serial_no");
    while (sqlite3_step(st) == SQLITE_ROW) {
        HedgeFlowRec f;
        int i = 0;
        f.serialNo = sqlite3_column_int(st, i++);
        f.account = col(st, i++);
        f.tradingCode = col(st, i++);
        f.exchange = col(st, i++);
        f.code = col(st, i++);
        f.type = colChar(st, i++, '0');
        f.flag = colChar(st, i++, '1');
        f.action = colChar(st, i++, '0');
        f.amount = sqlite3_column_int(st, i++);
        f.date = sqlite3_column_int(st, i++);
        f.time = sqlite3_column_int(st, i++);
        f.remark = col(st, i++);
        out.push_back(f);
    }
    sqlite3_reset(st);
    return out;
}

// An update keeps the row where it is, so the combinations load in the order
// they were first registered.
void CounterStore::saveCombination(const CombinationRec& c) {
    // A volume of 0 or less deletes the row. This is how the copy combAction saves after a full
    // take-off removes the combination.
    if (c.volume <= 0) {
        auto* st = prepare("DELETE FROM combinations WHERE account=? AND exchange=? AND leg1=? AND leg2=? AND "
                           "first_bs=? AND hedge1=? AND hedge2=?");
        Binder{st}(c.account)(c.exchange)(c.leg1)(c.leg2)(c.firstBS)(c.hedge1)(c.hedge2);
        step(st);
        return;
    }
    // DO UPDATE changes the row in place, unlike INSERT OR REPLACE, so the rowid, and with it the
    // load order, stays put.
    auto* st = prepare("INSERT INTO combinations VALUES(?,?,?,?,?,?,?,?,?,?) ON CONFLICT(account, exchange, leg1, leg2, "
                       "first_bs, hedge1, hedge2) DO UPDATE SET trading_code=excluded.trading_code, type=excluded.type, "
                       "volume=excluded.volume");
    Binder{st}(c.account)(c.exchange)(c.leg1)(c.leg2)(c.firstBS)(c.hedge1)(c.hedge2)(c.tradingCode)(c.type)(c.volume);
    step(st);
}

QVector<CombinationRec> CounterStore::loadCombinations() const {
    QVector<CombinationRec> out;
    // rowid order is the order in which combinations were first registered.
    auto* st = prepare("SELECT * FROM combinations ORDER BY rowid");
    while (sqlite3_step(st) == SQLITE_ROW) {
        CombinationRec c;
        int i = 0;
        c.account = col(st, i++);
        c.exchange = col(st, i++);
        c.leg1 = col(st, i++);
        c.leg2 = col(st, i++);
        c.firstBS = colChar(st, i++, '1');
        c.hedge1 = colChar(st, i++, '0');
        c.hedge2 = colChar(st, i++, '0');
        c.tradingCode = col(st, i++);
        c.type = colChar(st, i++, '7');
        c.volume = sqlite3_column_int(st, i++);
        out.push_back(c);
    }
    sqlite3_reset(st);
    return out;
}

void CounterStore::saveCombOrder(const CombOrderRec& o) {
    auto* st = prepare("INSERT OR REPLACE INTO comb_orders VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Binder{st}(o.orderNo)(o.account)(o.tradingCode)(o.exchange)(o.leg1)(o.leg2)(o.action)(o.firstBS)(o.hedge)(o.type)(
        o.status)(o.volume)(o.time);
    step(st);
}

QVector<CombOrderRec> CounterStore::loadCombOrders() const {
    QVector<CombOrderRec> out;
    // Missing action, direction, hedge, type and status read as '0', '1', '0', '7' and '8'.
    auto* st = prepare("SELECT * FROM comb_orders ORDER BY order_no");
    while (sqlite3_step(st) == SQLITE_ROW) {
        CombOrderRec o;
        int i = 0;
        o.orderNo = sqlite3_column_int(st, i++);
        o.account = col(st, i++);
        o.tradingCode = col(st, i++);
        o.exchange = col(st, i++);
        o.leg1 = col(st, i++);
        o.leg2 = col(st, i++);
        o.action = colChar(st, i++, '0');
        o.firstBS = colChar(st, i++, '1');
        o.hedge = colChar(st, i++, '0');
        o.type = colChar(st, i++, '7');
        o.status = colChar(st, i++, '8');
        o.volume = sqlite3_column_int(st, i++);
        o.time = sqlite3_column_int(st, i++);
        out.push_back(o);
    }
    sqlite3_reset(st);
    return out;
}

}  // namespace pravex::counter
