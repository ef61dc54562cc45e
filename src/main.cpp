// Quiltra's entry point (being built up).
int main() { return 0; }
