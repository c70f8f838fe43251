// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <iterator>

#include "platform/process.h"

namespace kolt {
namespace {

volatile std::sig_atomic_t g_fileToClose = kNoFile;
volatile std::sig_atomic_t g_fileToWrite = kNoFile;
const InterruptWrite* volatile g_writes = nullptr;
volatile std::size_t g_writeCount = 0;

// The signals whose handlers make the prepared writes: the keyboard
// interrupt and the two that ask a program to end.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t StopSignalSet() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : kStopSignals) sigaddset(&signals, signal);
  return signals;
}

void MakeInterruptWrites() {
  for (std::size_t i = 0; i < g_writeCount; ++i) {
    const InterruptWrite& write = g_writes[i];
    static_cast<void>(::pwrite(g_fileToWrite, write.Bytes, write.Length, write.Position));
  }
}

extern "C" void ExitOnInterrupt(int) {
  MakeInterruptWrites();
  if (g_fileToClose != kNoFile) ::close(g_fileToClose);
  ::_exit(255);
}

// SIGTERM and SIGHUP still end the program as their default action does, so
// that whoever sent one sees it killed by that signal: the handler makes
// the prepared writes, puts the default action back and sends the signal
// again, which ends the program as soon as it is let through.
extern "C" void EndOnStopSignal(int signal) {
  MakeInterruptWrites();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  ::raise(signal);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::_exit(128 + signal);
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // One handler at a time: the writes are made once, and what ends the
  // program is the first signal.
  action.sa_mask = StopSignalSet();
  ::sigaction(signal, &action, nullptr);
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
  Install(SIGINT, ExitOnInterrupt);
  // A signal that the program was started to ignore (nohup) stays ignored.
  for (int signal : {SIGTERM, SIGHUP}) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
      Install(signal, EndOnStopSignal);
    }
  }
}

InterruptsHeld::InterruptsHeld() {
  const sigset_t signals = StopSignalSet();
  sigset_t before;
  if (::sigprocmask(SIG_BLOCK, &signals, &before) != 0) return;
  // Let go, later, only those that were not held already.
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    if (sigismember(&before, kStopSignals[i]) == 0) released_ |= 1u << i;
  }
}

InterruptsHeld::~InterruptsHeld() {
  if (released_ == 0) return;
  sigset_t signals;
  sigemptyset(&signals);
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    if ((released_ & (1u << i)) != 0) sigaddset(&signals, kStopSignals[i]);
  }
  ::sigprocmask(SIG_UNBLOCK, &signals, nullptr);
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
  for (int signal : kStopSignals) {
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
  for (int signal : kStopSignals) {
    if (sigismember(&g_heldStopSignals, signal) == 1 && sigismember(&pending, signal) == 1) {
      return true;
    }
  }
  return false;
}

}  // namespace kolt
