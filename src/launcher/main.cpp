// The launcher's entry. Its own command line and environment vector are
// ignored: the settings file alone decides what it does.
#include "launcher/launch_sequence.h"

int main(int, char**, char**) { return RunLaunchSequence(); }
