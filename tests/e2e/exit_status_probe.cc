// Exits with status 7: shows whether the emulator the tests run under hands a status on.
int main() { return 7; }
