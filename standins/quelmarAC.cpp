// Stand-in for the composite-beam program itself: the host only checks that it is installed
// and runs its library; started on its own it says what it is.
#include <cstdio>

int main() {
    std::puts("QuelmarAC (stand-in): the composite-beam check runs from the editor's design page.");
    return 0;
}
