// A program that only carries a version record, read by the version tests.
int main()
{
    return 0;
}
