#pragma once
// A string list with the list semantics the model relies on: indexed lines, name=value
// access (names compared without regard to case), optional sorting and duplicate rules,
// text with CR LF, load and save in Windows-1252.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Index out of range, Insert into a sorted list, a duplicate refused with Duplicatas::Erro.
class ErroListaTextos : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ListaTextos {
public:
    enum class Duplicatas { Aceitar, Ignorar, Erro };

    int Count() const { return static_cast<int>(linhas_.size()); }
    const std::string& operator[](int i) const { return linhas_.at(i); }
    std::string& operator[](int i) { return linhas_.at(i); }
    const std::vector<std::string>& Linhas() const { return linhas_; }

    // Appends (or inserts in order when sorted) and answers the position. In a sorted list an
    // equal line (without regard to case) is handled by the duplicate rule: Ignorar answers the
    // position of the line already there, Erro throws ErroListaTextos.
    int Add(std::string_view s);
    // Index 0..Count(); not allowed on a sorted list (throws ErroListaTextos).
    void Insert(int indice, std::string_view s);
    void Delete(int indice); // throws ErroListaTextos when out of range
    void Clear() { linhas_.clear(); }
    // Position of the first line equal to s without regard to case, -1 when none.
    int IndexOf(std::string_view s) const;
    // Sorted lists: true when found; `indice` gets the position of the first equal line, or
    // where s would be inserted.
    bool Find(std::string_view s, int& indice) const;
    // Position of the first line whose name (text before the first '=') is `nome`.
    int IndexOfName(std::string_view nome) const;

    std::string Name(int indice) const;           // text before the first '=', or "" when none
    std::string ValueFromIndex(int indice) const; // text after the first '=', "" when none
    // Value of name=value; "" when absent. Setting replaces the value of the first line with
    // that name in place; setting "" removes that line; a new name appends "nome=valor" (in
    // a sorted list the changed line is placed in order).
    std::string Value(std::string_view nome) const;
    void SetValue(std::string_view nome, std::string_view valor);

    // All lines joined with CR LF (each line ends with CR LF).
    std::string Text() const;
    // Replaces the lines: splits on CR LF, LF or a lone CR; a final line end adds no line.
    void SetText(std::string_view texto);
    // Comma text: items separated by ','; items with blanks, control characters, commas or
    // quotes are quoted ("" doubles a quote). Reading, blanks outside quotes also separate
    // items and a final ',' adds an empty item.
    std::string CommaText() const;
    void SetCommaText(std::string_view texto);

    bool Sorted() const { return ordenada_; }
    void SetSorted(bool ordenada);
    void SetDuplicatas(Duplicatas d) { duplicatas_ = d; }
    void Sort(); // stable, without regard to case (CompararSemCaixa)

    // Load/Save through the platform's file helpers (path in Windows-1252). Load accepts
    // CR LF, LF or CR line ends, reads a file that starts with a UTF-8 mark as UTF-8
    // (TextoDoArquivo) and leaves the list untouched when the file cannot be read; Save writes
    // CR LF through a safe replacement.
    bool LoadFromFile(std::string_view caminho);
    bool SaveToFile(std::string_view caminho) const;

private:
    std::vector<std::string> linhas_;
    bool ordenada_ = false;
    Duplicatas duplicatas_ = Duplicatas::Aceitar;
};

} // namespace plat
