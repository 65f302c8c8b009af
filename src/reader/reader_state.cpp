#include "reader/reader_state.h"

#include <memory>

#include "content/content.h"

namespace korvane::reader {

ReaderState reader;

void resetReaderState() {
    // Built anew in place: the page's 5001 lines make the state too large to build on the stack
    // (the browser's stack is small) and copy over.
    std::destroy_at(&reader);
    std::construct_at(&reader);
    for (int i = 1; i <= content::BUTTON_COUNT; ++i) {
        content::ButtonTable[i].hoverAlpha = HOVER_ALPHA_MAX;
        content::ButtonTable[i].isHot = 0;
    }
}

}  // namespace korvane::reader
