// A C++ program that only starts and exits: the floor under any process the benchmarks start.
int main() { return 0; }
