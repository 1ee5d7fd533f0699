// A C++ program that only starts and exits with libstdc++ loaded: the floor under a C++ program's
// start. The one call into the library (steady_clock::now is not inline) keeps the link to it.
#include <chrono>

int main() { return std::chrono::steady_clock::now().time_since_epoch().count() == 0 ? 1 : 0; }
