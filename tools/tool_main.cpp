// tools/tool_main.cpp - gloomfen-tool: the modding and content tool's entry and subcommand table.
// Placeholder: replaced by the real tool.
#include <cstdio>
int main() {
    std::puts("gloomfen-tool: no subcommands yet");
    return 2;
}
