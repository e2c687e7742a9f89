/*
 * Holds lines of text in one vector, optionally in case-insensitive order, and turns them into and
 * out of CR LF text, comma text and files. SetText, SetCommaText and, for a new name, SetValue
 * hand their lines to Add, so the order and the duplicate rule also apply while a list is being
 * filled. Find is a binary search that needs ordered lines, which is why SetSorted sorts before it
 * sets the flag that Add and IndexOf go by.
 */
#include "ListaTextos.h"

#include "Arquivos.h"
#include "Texto.h"

#include <algorithm>

namespace plat {

namespace {

// limite is exclusive: Insert passes Count() + 1 so that a line can also go just past the last
// one.
void VerificarIndice(int indice, int limite) {
    if (indice < 0 || indice >= limite)
        throw ErroListaTextos("Índice fora dos limites da lista (" + std::to_string(indice) + ")");
}

// The blank test matches Branco, which SetCommaText splits on. An empty line needs no quotes
// between commas, since a,,b reads back as three items.
bool PrecisaAspas(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ',') return true;
    return false;
}

bool Branco(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

bool ListaTextos::Find(std::string_view s, int& indice) const {
    // Lower bound, so the first of several equal lines is found.
    const auto it =
        std::lower_bound(linhas_.begin(), linhas_.end(), s,
                         [](const std::string& a, std::string_view b) { return CompararSemCaixa(a, b) < 0; });
    indice = static_cast<int>(it - linhas_.begin());
    return it != linhas_.end() && CompararSemCaixa(*it, s) == 0;
}

int ListaTextos::Add(std::string_view s) {
    // An unsorted list takes repeated lines whatever the duplicate rule says.
    if (!ordenada_) {
        linhas_.emplace_back(s);
        return Count() - 1;
    }
    int indice = 0;
    if (Find(s, indice)) {
        if (duplicatas_ == Duplicatas::Ignorar) return indice;
        if (duplicatas_ == Duplicatas::Erro) throw ErroListaTextos("A lista não aceita textos repetidos");
    }
    // Under Aceitar a repeated line goes ahead of its equals, because Find gives the first of
    // them: adding "B" to "a", "b" leaves "a", "B", "b".
    linhas_.insert(linhas_.begin() + indice, std::string(s));
    return indice;
}

void ListaTextos::Insert(int indice, std::string_view s) {
    if (ordenada_) throw ErroListaTextos("Operação não permitida em lista ordenada");
    VerificarIndice(indice, Count() + 1);
    linhas_.insert(linhas_.begin() + indice, std::string(s));
}

void ListaTextos::Delete(int indice) {
    VerificarIndice(indice, Count());
    linhas_.erase(linhas_.begin() + indice);
}

int ListaTextos::IndexOf(std::string_view s) const {
    if (ordenada_) {
        int indice = 0;
        return Find(s, indice) ? indice : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (IguaisSemCaixa(linhas_[i], s)) return i;
    return -1;
}

// Scans even a sorted list, because Find compares whole lines and not names. Lines without '=' are
// passed over.
int ListaTextos::IndexOfName(std::string_view nome) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& l = linhas_[i];
        const auto p = l.find('=');
        if (p != std::string::npos && IguaisSemCaixa(std::string_view(l).substr(0, p), nome)) return i;
    }
    return -1;
}

std::string ListaTextos::Name(int indice) const {
    // at() throws std::out_of_range for a bad index, not ErroListaTextos.
    const std::string& l = linhas_.at(indice);
    const auto p = l.find('=');
    return p == std::string::npos ? std::string() : l.substr(0, p);
}

std::string ListaTextos::ValueFromIndex(int indice) const {
    const std::string& l = linhas_.at(indice);
    const auto p = l.find('=');
    // Later '=' characters belong to the value: "a=b=c" gives "b=c".
    return p == std::string::npos ? std::string() : l.substr(p + 1);
}

std::string ListaTextos::Value(std::string_view nome) const {
    const int i = IndexOfName(nome);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

void ListaTextos::SetValue(std::string_view nome, std::string_view valor) {
    const int i = IndexOfName(nome);
    if (valor.empty()) {
        if (i >= 0) Delete(i);
        return;
    }
    std::string linha(nome);
    linha += '=';
    linha += valor;
    if (i < 0) {
        Add(linha);
    } else if (!ordenada_) {
        linhas_[i] = std::move(linha);
    } else {
        // The new text may sort elsewhere; the line is moved rather than left out of order.
        linhas_.erase(linhas_.begin() + i);
        // The old line is gone before Find runs, so it cannot influence the position. Inserting
        // here instead of through Add keeps the duplicate rule from dropping the line or throwing
        // after the erase.
        int pos = 0;
        Find(linha, pos);
        linhas_.insert(linhas_.begin() + pos, std::move(linha));
    }
}

std::string ListaTextos::Text() const {
    std::string r;
    std::size_t n = 0;
    for (const auto& l : linhas_)
        n += l.size() + 2;
    r.reserve(n);
    for (const auto& l : linhas_) {
        r += l;
        r += "\r\n";
    }
    return r;
}

void ListaTextos::SetText(std::string_view texto) {
    // texto must not point into this list's own lines, which are destroyed here.
    Clear();
    std::size_t i = 0;
    while (i < texto.size()) {
        const std::size_t inicio = i;
        while (i < texto.size() && texto[i] != '\r' && texto[i] != '\n')
            ++i;
        Add(texto.substr(inicio, i - inicio));
        // CR followed by LF counts as one line end, so a blank line between two others survives as
        // an empty line.
        if (i < texto.size() && texto[i] == '\r') ++i;
        if (i < texto.size() && texto[i] == '\n') ++i;
    }
}

std::string ListaTextos::CommaText() const {
    // Without the quotes a single empty line would give the same empty text as a list with no
    // lines.
    if (Count() == 1 && linhas_[0].empty()) return "\"\"";
    std::string r;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) r += ',';
        const std::string& l = linhas_[i];
        if (!PrecisaAspas(l)) {
            r += l;
            continue;
        }
        r += '"';
        for (char c : l) {
            if (c == '"') r += '"';
            r += c;
        }
        r += '"';
    }
    return r;
}

void ListaTextos::SetCommaText(std::string_view texto) {
    Clear();
    std::size_t i = 0;
    const std::size_t n = texto.size();
    while (i < n && Branco(texto[i]))
        ++i;
    while (i < n) {
        std::string item;
        if (texto[i] == '"') {
            // Quoted item: "" is one quote; an unclosed quote runs to the end.
            ++i;
            while (i < n) {
                if (texto[i] == '"') {
                    if (i + 1 < n && texto[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    // The closing quote ends the item even when text follows directly: "a"b gives
                    // the items a and b.
                    ++i;
                    break;
                }
                item += texto[i++];
            }
        } else {
            const std::size_t inicio = i;
            while (i < n && !Branco(texto[i]) && texto[i] != ',')
                ++i;
            item.assign(texto.substr(inicio, i - inicio));
        }
        Add(item);
        while (i < n && Branco(texto[i]))
            ++i;
        if (i < n && texto[i] == ',') {
            // The loop stops after a final comma, so the empty item behind it is added here.
            if (i + 1 == n) Add("");
            ++i;
            while (i < n && Branco(texto[i]))
                ++i;
        }
    }
}

void ListaTextos::SetSorted(bool ordenada) {
    // Lines that are already repeated stay; the duplicate rule acts only in Add.
    if (ordenada && !ordenada_) Sort();
    ordenada_ = ordenada;
}

void ListaTextos::Sort() {
    std::stable_sort(linhas_.begin(), linhas_.end(),
                     [](const std::string& a, const std::string& b) { return CompararSemCaixa(a, b) < 0; });
}

bool ListaTextos::LoadFromFile(std::string_view caminho) {
    std::string conteudo;
    if (!LerArquivoInteiro(caminho, conteudo)) return false;
    TextoDoArquivo(conteudo);
    SetText(conteudo);
    return true;
}

bool ListaTextos::SaveToFile(std::string_view caminho) const {
    return GravarArquivoInteiro(caminho, Text());
}

} // namespace plat
