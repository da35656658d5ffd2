// The floor the program's start-up is measured against: a C++ program linked with libstdc++,
// built as the program is, that prints the program's first prompt and ends.

#include <iostream>

int main() { std::cout << "? Email:" << std::endl; }
