// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include <signal.h>
#include <unistd.h>

#include <csignal>

#include "platform/process.h"

namespace kolt {
namespace {

volatile std::sig_atomic_t g_fileToClose = kNoFile;

extern "C" void ExitOnInterrupt(int) {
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

}  // namespace kolt
