#include <cstdio>

int main() {
    std::puts("lumivex: the application entry point is being built");
    return 0;
}
