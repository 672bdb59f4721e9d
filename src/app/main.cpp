#include "app/Runner.h"

int main(int argc, char** argv) { return bubble::RunGame(argc, argv); }
