#pragma once
// INI files with the behaviour of the specified platform's INI file class: settings
// (.cfg), the registry stand-in, job files (.zfr), lig.txt, primora.rsp, _dxf.cfg.
//
// - Sections and keys are found without regard to case (Windows-1252 fold); the first
//   section and the first key of a name win.
// - Everything the object does not change stays as it was: unknown sections and keys,
//   comments (lines beginning with ';'), blank lines and the order of the lines. A changed
//   value is rewritten on its own line; a new key goes after the last key of its section; a
//   new section goes at the end of the file.
// - The file is Windows-1252 bytes; it is read with LF or CR LF line ends and written with
//   CR LF. Values are trimmed of surrounding blanks when read; quotes are kept as they are.
//   A file another editor saved as UTF-8 or as UTF-16 with its mark is read as text and
//   written back in Windows-1252 (LinhasDeArquivo).
// - A missing file reads as empty and is created by the first write. A file that exists but
//   cannot be read, or holds a line the reader cannot take (LinhaDanificada), is read without
//   that line and never written: the user's file stays as it is until it is mended.
//
// Writing: every Gravar*/Apagar* writes the file through at once (safe
// replacement, see GravacaoSegura) and answers false when the file could not be written.
// Between IniciarLote() and TerminarLote() the changes stay in memory and the file is
// written once, at TerminarLote() (or Atualizar()); a writer of hundreds of keys uses that.
// Pending changes are also written, best effort, when the object is destroyed.
//
// Outside a batch the object reads the file again whenever it changed on disk since it was
// last read or written, so two objects on one file see each other's writes, as they would if
// every call went to the file.
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace plat {

class ArquivoIni {
public:
    explicit ArquivoIni(std::string_view caminhoAnsi);
    ~ArquivoIni();
    ArquivoIni(const ArquivoIni&) = delete;
    ArquivoIni& operator=(const ArquivoIni&) = delete;

    const std::string& Caminho() const { return caminho_; }

    // The first line (from 1) the reader could not take (a NUL, a mark past the file's start,
    // a character outside the code page, broken UTF-16); 0 when it took every line.
    int LinhaDanificada();
    // Why nothing can be written to the file, to follow its name in a message ("está
    // danificado (linha 3)"); "" when the file reads whole or is missing.
    std::string Defeito();
    // The message for a reader that took what it could and goes on with defaults: `arquivo`
    // names the kind of file ("O arquivo de configuração"), then come its path and the defect.
    // "" when the file reads whole.
    std::string AvisoLeitura(std::string_view arquivo);

    // Text of the key, trimmed; `padrao` when the section or key is missing. A key present
    // with an empty value reads as "".
    std::string LerTexto(std::string_view secao, std::string_view chave, std::string_view padrao = {});
    // Decimal, or hexadecimal with "0x"/"$"; the default when missing, empty, not a number
    // or beyond 32 bits.
    int LerInteiro(std::string_view secao, std::string_view chave, int padrao);
    // Decimal number with '.' (C locale) and an optional exponent; the default otherwise.
    double LerReal(std::string_view secao, std::string_view chave, double padrao);
    // Read as an integer: 0 is false, any other number true; the default otherwise.
    bool LerBool(std::string_view secao, std::string_view chave, bool padrao);

    // Section and key must be non-empty and one line; the key may not hold '=' nor the
    // section ']'. Line breaks inside a value are written as blanks.
    bool GravarTexto(std::string_view secao, std::string_view chave, std::string_view valor);
    bool GravarInteiro(std::string_view secao, std::string_view chave, int valor);
    // General format with up to 15 significant digits, scientific below 0.00001 and beyond
    // 15 integer digits: 1 -> "1", 0.1 -> "0.1", 0.000012 -> "0.000012", 1e20 -> "1E20".
    bool GravarReal(std::string_view secao, std::string_view chave, double valor);
    bool GravarBool(std::string_view secao, std::string_view chave, bool valor); // "1"/"0"

    bool ExisteSecao(std::string_view secao);
    bool ExisteChave(std::string_view secao, std::string_view chave);
    std::vector<std::string> LerSecao(std::string_view secao);        // key names, in order
    std::vector<std::string> LerValoresSecao(std::string_view secao); // "key=value", trimmed
    std::vector<std::string> LerSecoes();                             // section names

    bool ApagarChave(std::string_view secao, std::string_view chave);
    bool ApagarSecao(std::string_view secao); // the header and every line under it

    // Batches may nest; the file is written when the outermost one ends.
    void IniciarLote();
    bool TerminarLote();
    // Writes pending changes now (true when nothing is pending).
    bool Atualizar();

    // Texts of the INI class's float writer, for callers that write the same form elsewhere.
    static std::string RealParaTexto(double valor);
    // The integer a value holds as LerInteiro reads it (decimal, or hexadecimal with "0x"/"$",
    // within 32 bits); nothing for any other text, so that a caller can tell it from a default.
    static std::optional<int> TextoParaInteiro(std::string_view texto);

private:
    struct Assinatura {
        bool existe = false;
        dev_t dispositivo = 0;
        ino_t inode = 0;
        off_t tamanho = 0;
        long long mtimeNs = 0;
        bool operator==(const Assinatura&) const = default;
    };

    void Carregar();
    // Unreadable or damaged: the file is kept as it is.
    bool SomenteLeitura() const { return ilegivel_ || danificada_ > 0; }
    void Sincronizar();
    bool AposAlterar();
    Assinatura AssinaturaAtual() const;
    int AcharSecao(std::string_view secao) const; // header line, -1 when missing
    int FimSecao(int cabecalho) const;            // first line after the section
    int AcharChave(int cabecalho, std::string_view chave) const;
    std::optional<std::string> Valor(std::string_view secao, std::string_view chave); // trimmed

    std::string caminho_;
    std::vector<std::string> linhas_;
    Assinatura assinatura_;
    bool ilegivel_ = false; // exists but could not be read: never written over
    int danificada_ = 0;    // first line not taken (LinhaDanificada): never written over either
    bool pendente_ = false;
    int lote_ = 0;
};

} // namespace plat
