// The application object of every program that drives the window in tests
// (the test programs, the stream driver's soak run, fuzzer and benchmark),
// made before any window.
#pragma once

#include <QApplication>
#include <memory>
#include <string>

class TestApplication {
 public:
  // The offscreen platform unless QT_QPA_PLATFORM names another; a private
  // runtime directory when XDG_RUNTIME_DIR names none (Qt warns otherwise,
  // and the tests run with warnings fatal), removed again with the object;
  // motion compression off as in the program, so that every move is
  // delivered.
  TestApplication(int& argc, char** argv);
  ~TestApplication();
  TestApplication(const TestApplication&) = delete;
  TestApplication& operator=(const TestApplication&) = delete;

 private:
  std::string runtimeDir_;
  std::unique_ptr<QApplication> app_;
};
