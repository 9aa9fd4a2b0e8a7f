// Placeholder: replaced by the engine stand-in.
int main()
{
    return 0;
}
