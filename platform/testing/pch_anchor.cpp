// The program that owns the test programs' shared precompiled header (built
// only with SUITE_TEST_PCH). It is a program, linked like the test programs,
// so that the header is compiled with exactly their flags.
int main() { return 0; }
