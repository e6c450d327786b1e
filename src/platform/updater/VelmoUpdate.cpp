// Holds the place of a distributor's updater, which the launcher starts after each login. Built from source, the
// terminal has no upgrade server, so there is never anything to fetch.

int main() {}
