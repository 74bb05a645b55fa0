// The yardstick for irrgarten-karte check: a plain breadth-first search over the same map
// files, as one would write it in a few lines, with no checks, no messages and no Qt. Lines
// end at CR LF, CR or LF as in the editor; prints each map's distance, -1 for none.
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    std::string text;
    for (int a = 1; a < argc; ++a) {
        text.clear();
        if (std::FILE* file = std::fopen(argv[a], "rb")) {
            char buffer[65536];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
            std::fclose(file);
        }
        std::vector<char> cell(85 * 85, '0');
        int start = -1, goal = -1;
        for (std::size_t i = 0, index = 0; i < text.size() && index < cell.size(); ++index) {
            std::size_t j = i;
            while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
            if (j == i + 1 && text[i] >= '0' && text[i] <= '3') cell[index] = text[i];
            if (cell[index] == '2') start = int(index);
            if (cell[index] == '3') goal = int(index);
            i = j + (j + 1 < text.size() && text[j] == '\r' && text[j + 1] == '\n' ? 2 : 1);
        }
        std::vector<int> steps(85 * 85, -1), queue{goal};
        const auto at = [](int index) { return std::size_t(index); };
        if (goal >= 0) steps[at(goal)] = 0;
        for (std::size_t head = 0; goal >= 0 && start >= 0 && head < queue.size() && steps[at(start)] < 0; ++head) {
            const int c = queue[head], r = c / 85, k = c % 85;
            for (const int n : {r > 0 ? c - 85 : -1, k > 0 ? c - 1 : -1, k < 84 ? c + 1 : -1, r < 84 ? c + 85 : -1})
                if (n >= 0 && steps[at(n)] < 0 && cell[at(n)] != '1') steps[at(n)] = steps[at(c)] + 1, queue.push_back(n);
        }
        std::printf("%s %d\n", argv[a], start >= 0 ? steps[at(start)] : -1);
    }
}
