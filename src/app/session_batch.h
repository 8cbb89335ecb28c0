// The session's grouping of changes, shared by the files that define its procedures.
#pragma once

#include "app/session.h"

namespace railkit::app {

// Groups the changes of one handler: the view hears of them once, when the outermost ends.
class Session::Batch {
  public:
    explicit Batch(Session& session) : session_(session) { ++session_.depth_; }
    ~Batch() {
        if (--session_.depth_ == 0) session_.Flush();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

  private:
    Session& session_;
};

}  // namespace railkit::app
