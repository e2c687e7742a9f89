#pragma once
// A string list with the list semantics the model relies on: indexed lines, name=value
// access (names compared without regard to case), optional sorting and duplicate rules,
// text with CR LF, load and save in Windows-1252.
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class ListaTextos {
public:
    enum class Duplicatas { Aceitar, Ignorar, Erro };

    int Count() const { return static_cast<int>(linhas_.size()); }
    const std::string& operator[](int i) const { return linhas_.at(i); }
    std::string& operator[](int i) { return linhas_.at(i); }
    const std::vector<std::string>& Linhas() const { return linhas_; }

    // Appends (or inserts in order when sorted); answers the position, -1 when ignored.
    int Add(std::string_view s);
    void Insert(int indice, std::string_view s);
    void Delete(int indice);
    void Clear() { linhas_.clear(); }
    // Position of the first line equal to s without regard to case, -1 when none.
    int IndexOf(std::string_view s) const;
    // Position of the first line whose name (text before the first '=') is `nome`.
    int IndexOfName(std::string_view nome) const;

    std::string Name(int indice) const;        // text before the first '=', or "" when none
    std::string ValueFromIndex(int indice) const;
    // Value of name=value; "" when absent. Setting "" removes the line; setting a new name
    // appends "nome=valor".
    std::string Value(std::string_view nome) const;
    void SetValue(std::string_view nome, std::string_view valor);

    // All lines joined with CR LF (each line ends with CR LF).
    std::string Text() const;
    // Splits on CR LF, LF or a lone CR.
    void SetText(std::string_view texto);
    // Comma text: items separated by ','; items with blanks, commas or quotes are quoted.
    std::string CommaText() const;
    void SetCommaText(std::string_view texto);

    bool Sorted() const { return ordenada_; }
    void SetSorted(bool ordenada);
    void SetDuplicatas(Duplicatas d) { duplicatas_ = d; }
    void Sort();

    // Load/Save through the platform's file helpers (path in Windows-1252).
    bool LoadFromFile(std::string_view caminho);
    bool SaveToFile(std::string_view caminho) const;

private:
    std::vector<std::string> linhas_;
    bool ordenada_ = false;
    Duplicatas duplicatas_ = Duplicatas::Aceitar;
};

} // namespace plat
