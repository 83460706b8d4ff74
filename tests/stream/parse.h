// The stream tests' streams, written in the text form (action.h).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "action.h"

// The stream `text` says; the test fails, and gets an empty stream, where it
// does not parse.
inline stream::Stream Parse(const char* text) {
  std::string error;
  const auto s = stream::ParseText(text, &error);
  EXPECT_TRUE(s) << error;
  return s.value_or(stream::Stream{});
}
