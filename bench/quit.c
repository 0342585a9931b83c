/* The program both launchers start in the benchmark: it ends at once. */
int main(void) { return 0; }
