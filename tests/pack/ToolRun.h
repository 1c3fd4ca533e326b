// The tool run as a program, as a parent runs it: its exit, its output, its memory and its time.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PackFixtures.h"

extern char** environ;

struct TRun {
  int Code = -1;  // exit status, or -1 when a signal ended it
  int Signal = 0;
  double Seconds = 0;
  long PeakKiB = 0;  // the child's peak resident memory
  std::string Out;
  std::string Err;
};

struct TRunSetting {
  // Environment variables set (a value) or removed (nullopt) for the run; the rest as the test's.
  std::map<std::string, std::optional<std::string>> Env;
  fs::path Folder;  // the folder it starts in; empty: the test's
  std::function<void(pid_t)> Stop;  // called with its pid while it runs
  int TimeoutSeconds = 30;
};

// Starts the tool and waits for it; a run longer than the timeout is killed and fails the test.
inline TRun RunTool(const std::vector<std::string>& Args, const TRunSetting& Setting = {}) {
  TTempFolder logs;
  const std::string outFile = (logs / "out").string(), errFile = (logs / "err").string();
  std::vector<std::string> argv{PB_PACK_EXE};
  argv.insert(argv.end(), Args.begin(), Args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (!Setting.Env.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
  }
  for (const auto& [name, value] : Setting.Env)
    if (value) env.push_back(name + "=" + *value);
  std::vector<char*> cenv;
  for (std::string& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!Setting.Folder.empty()) posix_spawn_file_actions_addchdir_np(&fa, Setting.Folder.c_str());
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  TRun r;
  const int spawned = posix_spawn(&pid, cargv[0], &fa, nullptr, cargv.data(), cenv.data());
  posix_spawn_file_actions_destroy(&fa);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << cargv[0];
    return r;
  }
  if (Setting.Stop) Setting.Stop(pid);
  int status = 0;
  rusage use{};
  // A hang must fail the test, not stall it.
  for (;;) {
    const pid_t done = wait4(pid, &status, WNOHANG, &use);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(Setting.TimeoutSeconds)) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &use);
      ADD_FAILURE() << "the tool ran for more than " << Setting.TimeoutSeconds << " s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  r.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.PeakKiB = use.ru_maxrss;
  if (WIFEXITED(status)) r.Code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.Signal = WTERMSIG(status);
  r.Out = ReadBytes(outFile);
  r.Err = ReadBytes(errFile);
  return r;
}

// Stopped by Stop, called with its pid while it runs.
inline TRun RunTool(const std::vector<std::string>& Args, const std::function<void(pid_t)>& Stop) {
  TRunSetting setting;
  setting.Stop = Stop;
  return RunTool(Args, setting);
}
