// Start-up of the client.
#include <cstdio>

int main(int argc, char** argv) {
  std::puts("client: start-up is not built yet");
  return 0;
}
