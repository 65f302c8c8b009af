#include "core/spine.h"

int main() { runProgram(); }
