#include "app/App.hpp"

int main(int argc, char** argv) { return app::Main(argc, argv); }
