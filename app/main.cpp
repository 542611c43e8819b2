#include <cstdio>

int main()
{
    std::puts("Quillora");
    return 0;
}
