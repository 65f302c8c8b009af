// The lost display's line, as the connections' handlers write it: two handlers (the program's
// window and the sound's error box each have a connection) give one line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/sdl/unix_desktop.h"

TEST(DisplayLost, TheLineIsWrittenOnce) {
    std::FILE* captured = std::tmpfile();
    ASSERT_NE(captured, nullptr);
    const int saved = dup(STDERR_FILENO);
    dup2(fileno(captured), STDERR_FILENO);
    korvane::platform::sayDisplayLost();
    korvane::platform::sayDisplayLost();
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::rewind(captured);
    std::string text;
    for (int c; (c = std::fgetc(captured)) != EOF;) text += static_cast<char>(c);
    std::fclose(captured);
    EXPECT_EQ(text, "KORVANE: the connection to the display was lost\n");
}
