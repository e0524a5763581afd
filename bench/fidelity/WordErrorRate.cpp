// word_error_rate REFERENCE.txt HEARD.txt: the word error rate in percent of
// what a recogniser heard against what was said: the fewest words to
// substitute, insert or delete to turn the reference into what was heard,
// over the reference's words. Words are compared in lower case, with
// everything but letters and apostrophes taken as space.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> WordsOf(const char* File) {
  std::ifstream In(File);
  std::string Text{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
  for (char& Letter : Text)
    Letter = std::isalpha(static_cast<unsigned char>(Letter)) || Letter == '\''
                 ? static_cast<char>(std::tolower(static_cast<unsigned char>(Letter)))
                 : ' ';
  std::istringstream Words(Text);
  return {std::istream_iterator<std::string>(Words), std::istream_iterator<std::string>()};
}

// Word-level edit distance, one row of the table at a time.
std::size_t EditDistance(const std::vector<std::string>& Said, const std::vector<std::string>& Heard) {
  std::vector<std::size_t> Row(Heard.size() + 1);
  for (std::size_t At = 0; At <= Heard.size(); ++At) Row[At] = At;
  for (std::size_t I = 1; I <= Said.size(); ++I) {
    std::size_t Diagonal = Row[0];
    Row[0] = I;
    for (std::size_t J = 1; J <= Heard.size(); ++J) {
      const std::size_t Above = Row[J];
      Row[J] = std::min({Row[J] + 1, Row[J - 1] + 1, Diagonal + (Said[I - 1] == Heard[J - 1] ? 0 : 1)});
      Diagonal = Above;
    }
  }
  return Row[Heard.size()];
}

}  // namespace

int main(int ArgCount, char** Args) {
  if (ArgCount != 3) {
    std::fprintf(stderr, "usage: word_error_rate REFERENCE.txt HEARD.txt\n");
    return 2;
  }
  const std::vector<std::string> Said = WordsOf(Args[1]);
  if (Said.empty()) {
    std::fprintf(stderr, "word_error_rate: %s holds no words\n", Args[1]);
    return 1;
  }
  std::printf("%.1f\n", 100.0 * static_cast<double>(EditDistance(Said, WordsOf(Args[2]))) /
                            static_cast<double>(Said.size()));
  return 0;
}
