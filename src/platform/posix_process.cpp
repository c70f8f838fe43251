// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include <signal.h>
#include <unistd.h>

#include <csignal>

#include "platform/process.h"

namespace kolt {
namespace {

volatile std::sig_atomic_t g_fileToClose = kNoFile;
volatile std::sig_atomic_t g_fileToWrite = kNoFile;
const InterruptWrite* volatile g_writes = nullptr;
volatile std::size_t g_writeCount = 0;

extern "C" void ExitOnInterrupt(int) {
  for (std::size_t i = 0; i < g_writeCount; ++i) {
    const InterruptWrite& write = g_writes[i];
    static_cast<void>(::pwrite(g_fileToWrite, write.bytes, write.length, write.position));
  }
  if (g_fileToClose != kNoFile) ::close(g_fileToClose);
  ::_exit(255);
}

}  // namespace

void IgnoreWriteSignals() {
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

void SetInterruptCloses(FileHandle fileToClose) {
  g_fileToClose = fileToClose;
}

void SetInterruptWrites(FileHandle file, std::span<const InterruptWrite> writes) {
  g_writeCount = 0;
  g_fileToWrite = file;
  g_writes = writes.data();
  g_writeCount = writes.size();
}

void InstallInterruptExit(FileHandle fileToClose) {
  SetInterruptCloses(fileToClose);
  struct sigaction action {};
  action.sa_handler = ExitOnInterrupt;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
}

InterruptsHeld::InterruptsHeld() {
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigset_t before;
  held_ = ::sigprocmask(SIG_BLOCK, &interrupt, &before) == 0 && !sigismember(&before, SIGINT);
}

InterruptsHeld::~InterruptsHeld() {
  if (!held_) return;
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  ::sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
}

namespace {

// The stop signals that the holder holds: those not ignored, since a
// signal that the program was started to ignore asks for nothing.
sigset_t g_heldStopSignals;

}  // namespace

StopSignalsHeld::StopSignalsHeld() {
  sigset_t before;
  if (::sigprocmask(SIG_BLOCK, nullptr, &before) != 0) return;
  // Held here only if no one holds them already.
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN &&
        sigismember(&before, signal) == 0) {
      sigaddset(&signals, signal);
    }
  }
  held_ = ::sigprocmask(SIG_BLOCK, &signals, nullptr) == 0;
  if (held_) g_heldStopSignals = signals;
}

StopSignalsHeld::~StopSignalsHeld() {
  if (!held_) return;
  sigset_t signals = g_heldStopSignals;
  sigemptyset(&g_heldStopSignals);
  ::sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

bool StopSignalsHeld::StopAsked() {
  sigset_t pending;
  if (::sigpending(&pending) != 0) return false;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    if (sigismember(&g_heldStopSignals, signal) == 1 && sigismember(&pending, signal) == 1) {
      return true;
    }
  }
  return false;
}

}  // namespace kolt
