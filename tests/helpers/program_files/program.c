/* The smallest program, built for each machine and manifest the folder
   check has to tell apart. */
int main(void) { return 0; }
