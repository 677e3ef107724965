#pragma once

#include <sqlite3.h>

#include <string>

namespace testsupport {

/// Another program's connection to the SQLite database at `path`, holding its write lock while it
/// lives (or until Release). Header-only: the suites that use it link SQLite themselves.
class HeldLock {
public:
    explicit HeldLock(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        ok_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~HeldLock() { Release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool ok() const { return ok_; }
    void Release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

} // namespace testsupport
