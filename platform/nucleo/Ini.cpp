// INI files read and written line by line, so that whatever the program does not touch
// stays in the file exactly as it was.
#include "Ini.h"

#include "Arquivos.h"
#include "Numeros.h"
#include "Texto.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sys/stat.h>
#include <unordered_set>

namespace plat {

namespace {

// Section name of a header line ("[name]", blanks allowed around and inside the brackets).
bool NomeCabecalho(std::string_view linha, std::string& nome) {
    // The last ']' ends the name, so "[a]b]" yields "a]b" and text after that bracket is ignored.
    // "[]" still counts as a header, with an empty name, and therefore ends the section before it.
    const std::string t = Aparar(linha);
    if (t.size() < 2 || t.front() != '[') return false;
    const std::size_t fecha = t.rfind(']');
    if (fecha == std::string::npos || fecha == 0) return false;
    nome = Aparar(std::string_view(t).substr(1, fecha - 1));
    return true;
}

// Key and value of a "key=value" line; comments and lines without a key are no entries.
bool Entrada(std::string_view linha, std::string_view& chave, std::string_view& valor) {
    // The first '=' splits the line, so "a=b=c" is key "a" with value "b=c". The key comes back
    // trimmed but the value does not: " Cor = 3" gives "Cor" and " 3". Both results are views into
    // `linha` and hold only while that text is unchanged.
    std::size_t i = 0;
    while (i < linha.size() && static_cast<unsigned char>(linha[i]) <= ' ')
        ++i;
    if (i == linha.size() || linha[i] == ';' || linha[i] == '[') return false;
    const std::size_t igual = linha.find('=', i);
    if (igual == std::string_view::npos) return false;
    std::size_t fim = igual;
    while (fim > i && static_cast<unsigned char>(linha[fim - 1]) <= ' ')
        --fim;
    if (fim == i) return false;
    chave = linha.substr(i, fim - i);
    valor = linha.substr(igual + 1);
    return true;
}

bool EhBranca(std::string_view linha) {
    return Aparar(linha).empty();
}

bool TemQuebra(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

bool SecaoValida(std::string_view secao) {
    return !Aparar(secao).empty() && !TemQuebra(secao);
}

// Refuses the names that Entrada could not give back: an '=' would move the split, and a leading
// ';' or '[' would make the line no entry at all. Line breaks are looked for in the untrimmed
// text, so one at either end is refused too.
bool ChaveValida(std::string_view chave) {
    const std::string t = Aparar(chave);
    return !t.empty() && !TemQuebra(chave) && chave.find('=') == std::string_view::npos && t.front() != ';' &&
           t.front() != '[';
}

// A value must stay on its line, or it would become keys of its own.
std::string ValorEmUmaLinha(std::string_view valor) {
    // Each character is replaced by itself, so a CR LF pair becomes two blanks.
    std::string v(valor);
    for (char& c : v)
        if (c == '\r' || c == '\n') c = ' ';
    return v;
}

// The sign comes before the base prefix, so "-$10" is -16. Blanks are not skipped here; Valor
// hands over text that is already trimmed.
std::optional<int> TextoParaInteiro(std::string_view s) {
    std::size_t i = 0;
    bool negativo = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativo = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Nothing is left after the sign or prefix: "", "-", "$" and "0x" all end here.
    if (i == s.size()) return std::nullopt;
    std::uint64_t v = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        // Testing after every digit keeps v within 32 bits, so the next multiplication by 10 or 16
        // cannot overflow the 64-bit total, however long the text is.
        v = v * base + d;
        if (v > 0xFFFFFFFFull) return std::nullopt;
    }
    if (base == 16) {
        // Eight hex digits fill the 32 bits, sign bit included ("0xFFFFFFFF" is -1).
        const auto u = static_cast<std::uint32_t>(v);
        // Negating as unsigned wraps instead of overflowing: "-0x1" becomes 0xFFFFFFFF, which is
        // -1, and "-0xFFFFFFFF" becomes 1.
        return static_cast<int>(negativo ? 0u - u : u);
    }
    if (negativo) {
        // The negative side reaches one further than the positive: "-2147483648" is accepted while
        // "2147483648" is not. The negation is done in long long because that magnitude does not
        // fit an int.
        if (v > 2147483648ull) return std::nullopt;
        return static_cast<int>(-static_cast<long long>(v));
    }
    if (v > 2147483647ull) return std::nullopt;
    return static_cast<int>(v);
}

// The form is checked by hand before the conversion because from_chars alone would also take words
// such as "inf" and "nan"; with no digits they are refused here.
std::optional<double> TextoParaReal(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digitos = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i, ++digitos;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++digitos;
    }
    // Digits on one side of the point are enough, so "5." and ".5" pass while "." and "" do not.
    // Past this test `s` is not empty, which s.front() below relies on.
    if (digitos == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t inicio = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        if (i == inicio) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    // from_chars ignores the locale but takes no '+'.
    const std::string_view numero = s.front() == '+' ? s.substr(1) : s;
    double v = 0;
    const auto r = std::from_chars(numero.data(), numero.data() + numero.size(), v);
    // A well-formed number outside the range of a double, such as "1e999", is reported through
    // r.ec and counts as no number.
    if (r.ec != std::errc() || r.ptr != numero.data() + numero.size()) return std::nullopt;
    return v;
}

} // namespace

std::optional<int> ArquivoIni::TextoParaInteiro(std::string_view texto) {
    // The qualifier is needed: inside the class the bare name means this member, which would then
    // call itself without end.
    return plat::TextoParaInteiro(texto);
}

std::string ArquivoIni::RealParaTexto(double valor) {
    if (std::isnan(valor)) return "NAN";
    if (std::isinf(valor)) return valor > 0 ? "INF" : "-INF";
    // The picture formatter's general form: one rule for every general-form number.
    return FormatarFloat(valor, "");
}

ArquivoIni::ArquivoIni(std::string_view caminhoAnsi) : caminho_(caminhoAnsi) {
    Carregar();
}

ArquivoIni::~ArquivoIni() {
    // Runs even when a batch was left open, since Atualizar does not look at lote_. The result is
    // dropped, so a caller that must know whether the write worked has to call Atualizar or
    // TerminarLote itself.
    if (pendente_) Atualizar();
}

// Without a path or when stat fails, the default signature is returned; two of those compare
// equal, so a file that stays missing is not loaded over and over. Device and inode reveal a file
// replaced by a rename even when its size and time are the same.
ArquivoIni::Assinatura ArquivoIni::AssinaturaAtual() const {
    Assinatura a;
    struct stat st;
    if (caminho_.empty() || ::stat(CaminhoNativo(caminho_).c_str(), &st) != 0) return a;
    a.existe = true;
    a.dispositivo = st.st_dev;
    a.inode = st.st_ino;
    a.tamanho = st.st_size;
    a.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return a;
}

void ArquivoIni::Carregar() {
    linhas_.clear();
    ilegivel_ = false;
    danificada_ = 0;
    pendente_ = false;
    // Taken before the content is read: if the file changes in between, the stored signature is
    // the older one and the next Sincronizar loads again. Taken afterwards, it could hide that
    // change.
    assinatura_ = AssinaturaAtual();
    if (!assinatura_.existe) return;
    std::string conteudo;
    if (!LerArquivoInteiro(caminho_, conteudo)) {
        // From here SomenteLeitura holds and writes are refused, until a later Carregar succeeds
        // on a file whose signature has changed.
        ilegivel_ = true;
        return;
    }
    // A refused line stays as an empty one: it is no key, and the lines keep their numbers.
    danificada_ = LinhasDeArquivo(conteudo, linhas_);
}

int ArquivoIni::LinhaDanificada() {
    // Looks at the disk first, so a file mended meanwhile is no longer reported as damaged.
    Sincronizar();
    return danificada_;
}

std::string ArquivoIni::Defeito() {
    Sincronizar();
    if (ilegivel_) return "não pôde ser lido";
    if (danificada_ > 0) return "está danificado (linha " + std::to_string(danificada_) + ")";
    return {};
}

std::string ArquivoIni::AvisoLeitura(std::string_view arquivo) {
    const std::string defeito = Defeito();
    if (defeito.empty()) return {};
    return std::string(arquivo) + " " + caminho_ + " " + defeito +
           ": o que não pôde ser lido fica com os valores padrão, e o arquivo não será alterado enquanto não for "
           "corrigido.";
}

void ArquivoIni::Sincronizar() {
    // Within a batch the disk is not consulted, because Carregar replaces linhas_ and clears
    // pendente_, which would lose the changes gathered so far.
    if (lote_ == 0 && !(AssinaturaAtual() == assinatura_)) Carregar();
}

bool ArquivoIni::AposAlterar() {
    pendente_ = true;
    // Inside a batch true means only that the change was taken into memory; whether it reached the
    // disk is answered by TerminarLote or Atualizar.
    return lote_ > 0 || Atualizar();
}

bool ArquivoIni::Atualizar() {
    if (!pendente_) return true;
    if (SomenteLeitura() || caminho_.empty()) return false;
    std::string texto;
    // Every line gets its own line end, the last one included, so a file that lacked a final line
    // break gains one on the first write.
    for (const std::string& l : linhas_) {
        texto += l;
        texto += "\r\n";
    }
    // On failure pendente_ stays set, so the next write, Atualizar or the destructor tries again
    // with the same lines.
    if (!GravarArquivoInteiro(caminho_, texto)) return false;
    pendente_ = false;
    // The write changed the file's signature; without taking the new one, the next Sincronizar
    // would mistake our own write for someone else's and load the file again.
    assinatura_ = AssinaturaAtual();
    return true;
}

void ArquivoIni::IniciarLote() {
    // Must come before the count goes up, as Sincronizar does nothing while a batch is open. Inner
    // batches keep the lines the outermost one started from.
    if (lote_ == 0) Sincronizar();
    ++lote_;
}

bool ArquivoIni::TerminarLote() {
    // With two batches open the count goes from 2 to 1 and nothing is written yet; from 1 to 0
    // falls through to the write. Called with no batch open, the count stays at 0 and this is just
    // Atualizar.
    if (lote_ > 0 && --lote_ > 0) return true;
    return Atualizar();
}

int ArquivoIni::AcharSecao(std::string_view secao) const {
    std::string nome;
    for (std::size_t i = 0; i < linhas_.size(); ++i)
        if (NomeCabecalho(linhas_[i], nome) && IguaisSemCaixa(nome, secao)) return static_cast<int>(i);
    return -1;
}

// The result is one past the section's last line, and equals linhas_.size() for the last section,
// so it serves as the end of a loop or an erase but not as an index.
int ArquivoIni::FimSecao(int cabecalho) const {
    std::string nome;
    std::size_t i = static_cast<std::size_t>(cabecalho) + 1;
    while (i < linhas_.size() && !NomeCabecalho(linhas_[i], nome))
        ++i;
    return static_cast<int>(i);
}

int ArquivoIni::AcharChave(int cabecalho, std::string_view chave) const {
    // Lets callers pass the result of AcharSecao straight in: a missing section becomes a missing
    // key.
    if (cabecalho < 0) return -1;
    const int fim = FimSecao(cabecalho);
    std::string_view k, v;
    for (int i = cabecalho + 1; i < fim; ++i)
        if (Entrada(linhas_[i], k, v) && IguaisSemCaixa(k, chave)) return i;
    return -1;
}

std::optional<std::string> ArquivoIni::Valor(std::string_view secao, std::string_view chave) {
    Sincronizar();
    const int i = AcharChave(AcharSecao(secao), chave);
    if (i < 0) return std::nullopt;
    std::string_view k, v;
    // AcharChave returns only the line number, so the line is split again; it cannot fail here
    // because the same line has just matched.
    Entrada(linhas_[i], k, v);
    return Aparar(v);
}

std::string ArquivoIni::LerTexto(std::string_view secao, std::string_view chave, std::string_view padrao) {
    auto v = Valor(secao, chave);
    return v ? *v : std::string(padrao);
}

int ArquivoIni::LerInteiro(std::string_view secao, std::string_view chave, int padrao) {
    auto v = Valor(secao, chave);
    if (!v) return padrao;
    // An empty value is present but is no number, so it gives `padrao` here, whereas LerTexto
    // returns "" for it.
    return TextoParaInteiro(*v).value_or(padrao);
}

double ArquivoIni::LerReal(std::string_view secao, std::string_view chave, double padrao) {
    auto v = Valor(secao, chave);
    if (!v) return padrao;
    return TextoParaReal(*v).value_or(padrao);
}

bool ArquivoIni::LerBool(std::string_view secao, std::string_view chave, bool padrao) {
    // The default travels as 1 or 0, so a text such as "true", which is no number, also ends up as
    // `padrao`.
    return LerInteiro(secao, chave, padrao ? 1 : 0) != 0;
}

bool ArquivoIni::GravarTexto(std::string_view secao, std::string_view chave, std::string_view valor) {
    if (!SecaoValida(secao) || !ChaveValida(chave)) return false;
    Sincronizar();
    if (SomenteLeitura()) return false;
    const std::string v = ValorEmUmaLinha(valor);
    const int cabecalho = AcharSecao(secao);
    if (cabecalho < 0) {
        // One blank line sets the new section apart, unless the file is empty or already ends in a
        // blank line.
        if (!linhas_.empty() && !EhBranca(linhas_.back())) linhas_.emplace_back();
        linhas_.push_back("[" + Aparar(secao) + "]");
        linhas_.push_back(Aparar(chave) + "=" + v);
        return AposAlterar();
    }
    const int i = AcharChave(cabecalho, chave);
    if (i >= 0) {
        // Same line, same spelling of the key; only the value changes.
        std::string_view k, antigo;
        Entrada(linhas_[i], k, antigo);
        // `k` points into linhas_[i], so the new text is built in full before that line is
        // replaced. Blanks before the key and around '=' are not kept: " Cor = 3" set to 5 becomes
        // "Cor=5".
        std::string nova = std::string(k) + "=" + v;
        // An unchanged line marks nothing as pending, so the file is not rewritten. Atualizar is
        // still called so that an earlier failed write is retried and its outcome answered.
        if (nova == linhas_[i]) return lote_ > 0 || Atualizar();
        linhas_[i] = std::move(nova);
        return AposAlterar();
    }
    // After the last key of the section, so that blank lines and comments that lead into
    // the next section stay with it.
    const int fim = FimSecao(cabecalho);
    // Starting at the header puts the first key of an empty section right below it. With the
    // header at 4, keys at 5 and 6 and a blank line at 7, `depois` ends as 6 and the new key is
    // inserted at 7.
    int depois = cabecalho;
    std::string_view k, vv;
    for (int j = cabecalho + 1; j < fim; ++j)
        if (Entrada(linhas_[j], k, vv)) depois = j;
    linhas_.insert(linhas_.begin() + depois + 1, Aparar(chave) + "=" + v);
    return AposAlterar();
}

bool ArquivoIni::GravarInteiro(std::string_view secao, std::string_view chave, int valor) {
    return GravarTexto(secao, chave, std::to_string(valor));
}

bool ArquivoIni::GravarReal(std::string_view secao, std::string_view chave, double valor) {
    return GravarTexto(secao, chave, RealParaTexto(valor));
}

bool ArquivoIni::GravarBool(std::string_view secao, std::string_view chave, bool valor) {
    return GravarTexto(secao, chave, valor ? "1" : "0");
}

bool ArquivoIni::ExisteSecao(std::string_view secao) {
    Sincronizar();
    return AcharSecao(secao) >= 0;
}

bool ArquivoIni::ExisteChave(std::string_view secao, std::string_view chave) {
    Sincronizar();
    return AcharChave(AcharSecao(secao), chave) >= 0;
}

std::vector<std::string> ArquivoIni::LerSecao(std::string_view secao) {
    std::vector<std::string> nomes;
    for (const std::string& par : LerValoresSecao(secao))
        nomes.push_back(par.substr(0, par.find('=')));
    return nomes;
}

// Reads only the first section of the name, as the single-key reads do. An empty result does not
// tell a missing section from one without keys; ExisteSecao does.
std::vector<std::string> ArquivoIni::LerValoresSecao(std::string_view secao) {
    Sincronizar();
    std::vector<std::string> pares;
    const int cabecalho = AcharSecao(secao);
    if (cabecalho < 0) return pares;
    const int fim = FimSecao(cabecalho);
    // Names folded as IguaisSemCaixa compares them.
    std::unordered_set<std::string> vistas;
    std::string_view k, v;
    for (int i = cabecalho + 1; i < fim; ++i) {
        if (!Entrada(linhas_[i], k, v)) continue;
        if (!vistas.insert(MaiusculasAnsi(k)).second) continue; // the first of a name is the one read
        pares.push_back(std::string(k) + "=" + Aparar(v));
    }
    return pares;
}

std::vector<std::string> ArquivoIni::LerSecoes() {
    Sincronizar();
    std::vector<std::string> nomes;
    std::unordered_set<std::string> vistas; // folded as IguaisSemCaixa compares them
    std::string nome;
    for (const std::string& l : linhas_) {
        if (!NomeCabecalho(l, nome)) continue;
        // A repeated section is listed once, in the spelling and at the place of its first header.
        if (vistas.insert(MaiusculasAnsi(nome)).second) nomes.push_back(nome);
    }
    return nomes;
}

bool ArquivoIni::ApagarChave(std::string_view secao, std::string_view chave) {
    Sincronizar();
    if (SomenteLeitura()) return false;
    const int i = AcharChave(AcharSecao(secao), chave);
    // A key that is not there counts as already deleted: the answer is true unless an earlier
    // change is still pending and cannot be written.
    if (i < 0) return lote_ > 0 || Atualizar();
    linhas_.erase(linhas_.begin() + i);
    return AposAlterar();
}

bool ArquivoIni::ApagarSecao(std::string_view secao) {
    Sincronizar();
    if (SomenteLeitura()) return false;
    bool apagou = false;
    // Every section of the name goes, so that none of it is found afterwards.
    for (int cabecalho = AcharSecao(secao); cabecalho >= 0; cabecalho = AcharSecao(secao)) {
        linhas_.erase(linhas_.begin() + cabecalho, linhas_.begin() + FimSecao(cabecalho));
        apagou = true;
    }
    if (!apagou) return lote_ > 0 || Atualizar();
    return AposAlterar();
}

} // namespace plat
