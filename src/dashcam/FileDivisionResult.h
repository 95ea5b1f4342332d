#pragma once

#include <QString>

// How a split ended.
struct FileDivisionResult {
    enum class Status { Succeeded, Failed, Cancelled };
    Status status = Status::Failed;
    QString message; // a failure's reason: the tool's last error line or the check that failed
};
