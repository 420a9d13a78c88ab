// Replaces entries of eng::sysCalls() for the length of a scope (a full disk, an interrupted
// call), putting the real calls back at its end.
#pragma once

#include "engine/base/SysCalls.h"

namespace test {

class SysCallsOverride {
  public:
    SysCallsOverride() : saved_(eng::sysCalls()) {}
    ~SysCallsOverride() { eng::sysCalls() = saved_; }
    SysCallsOverride(const SysCallsOverride&) = delete;
    SysCallsOverride& operator=(const SysCallsOverride&) = delete;

    eng::SysCalls& calls() { return eng::sysCalls(); }
    const eng::SysCalls& real() const { return saved_; }

  private:
    eng::SysCalls saved_;
};

}  // namespace test
