// Reader of the native tagged stream.
#include "C_NativeIO.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

#include "Numeros.h"
#include "ServicosShell.h"
#include "Texto.h"

namespace {

// Longest tag line kept (the rest of a longer line is read and dropped).
constexpr std::size_t LimiteTag = 255;
// Longest number line kept.
constexpr std::size_t LimiteNumero = 4096;

// Digit value of each character of the blob alphabet, -1 outside it.
const std::array<int, 256>& TabelaDados() {
    static const std::array<int, 256> tabela = [] {
        std::array<int, 256> t{};
        // Zero is the digit of 'A', so characters outside the alphabet need -1 to be told apart
        // from it.
        t.fill(-1);
        const char* alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        // Each character's position is its value: 'A' is 0, 'a' 26, '0' 52, '+' 62 and '/' 63.
        for (int i = 0; i < 64; ++i)
            t[static_cast<unsigned char>(alfabeto[i])] = i;
        return t;
    }();
    return tabela;
}

locale_t LocaleC() {
    // Created once and kept for the life of the program. Parsing with this locale keeps the
    // decimal point a '.' whatever locale the process has set.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// A decimal integer as strtol reads it (blanks before it allowed). It ends where the text ends
// or a blank follows, and on a line of its own (`sozinho`) only blanks follow it: "1,5" or a NUL
// after the digits is a number cut short, never its first digits.
bool LerInteiroTexto(const std::string& texto, long long& valor, bool sozinho) {
    const char* inicio = texto.c_str();
    char* fim = nullptr;
    errno = 0;
    // Too many digits saturate at the limits of long long and still count as a number; narrowing
    // to the item's own range is left to the callers.
    const long long v = std::strtoll(inicio, &fim, 10);
    if (fim == inicio) return false;
    // Most values end the line: only what follows a number needs looking at.
    const std::size_t lidos = static_cast<std::size_t>(fim - inicio);
    // strtoll stops at a NUL inside the text while size() counts past it, so such a NUL shows up
    // here as leftover characters.
    if (lidos < texto.size()) {
        const std::string_view resto = std::string_view(texto).substr(lidos);
        // A blob header such as "S=100 L=2" needs the looser test: after 100 comes a blank and
        // then another field, which a line of its own would refuse.
        if (sozinho ? !plat::SoBrancos(resto) : !plat::FimDeNumero(resto)) return false;
    }
    valor = v;
    return true;
}

std::string Decimal(long long v) {
    return plat::FormatarC("%lld", v);
}

} // namespace

// Each group of four characters is a 24-bit number with its least significant digit first, and its
// low byte is the first byte out. "BAAA" is 1 and gives the bytes 1, 0, 0; "AEAA" is 4 * 64 = 256
// and gives 0, 1, 0. When false is returned, groups decoded earlier have already been stored in
// `destino`.
bool DecodificarLinhaDados(std::string_view linha, std::uint8_t* destino, std::size_t n) {
    const auto& tabela = TabelaDados();
    n = std::min(n, BytesPorLinhaDados);
    for (std::size_t i = 0, g = 0; i < n; i += 3, ++g) {
        // The last group must have all four characters even when it supplies one byte: n = 4 needs
        // 8 characters.
        if (linha.size() < 4 * g + 4) return false;
        std::uint32_t valor = 0;
        for (int k = 3; k >= 0; --k) {
            const int d = tabela[static_cast<unsigned char>(linha[4 * g + k])];
            if (d < 0) return false;
            valor = valor * 64 + static_cast<std::uint32_t>(d);
        }
        destino[i] = static_cast<std::uint8_t>(valor & 0xFF);
        // The last group may carry more bytes than were asked for; these tests keep the writes
        // inside the caller's `n` bytes.
        if (i + 1 < n) destino[i + 1] = static_cast<std::uint8_t>((valor >> 8) & 0xFF);
        if (i + 2 < n) destino[i + 2] = static_cast<std::uint8_t>((valor >> 16) & 0xFF);
    }
    return true;
}

CNativeIn::CNativeIn(std::string_view nomeArquivo) : nomeArquivo_(nomeArquivo) {
    fluxo_.reset(plat::AbrirArquivo(nomeArquivo_, "rb"));
    if (!fluxo_) return;
    ProgressoAtual().Iniciar("Abrindo arquivo...", 0);
    // Remembered apart from the stream, because an error closes the file at once while the
    // progress window stays until the destructor.
    progressoIniciado_ = true;

    // A text stream saved by a text editor may start with its UTF-8 mark: no part of the text.
    char inicio[7];
    // Seven bytes cover the three of the UTF-8 mark and the four of the magic. A shorter file
    // gives a shorter view and simply matches none of the cases below.
    const std::size_t lidos = std::fread(inicio, 1, sizeof inicio, fluxo_.get());
    const std::string_view cabeca(inicio, lidos);
    // Offset of the first byte after the magic: 4, or 7 when the mark comes first.
    std::int64_t depois = 4;
    if (cabeca.starts_with(plat::MarcaUtf8) && cabeca.substr(plat::MarcaUtf8.size()).starts_with("TEXT")) {
        modoTexto_ = utf8_ = true;
        depois = static_cast<std::int64_t>(plat::MarcaUtf8.size()) + 4;
    } else if (cabeca.starts_with("TEXT")) {
        modoTexto_ = true;
    } else if (cabeca.starts_with("BINA")) {
        modoTexto_ = false;
    } else {
        Fechar();
        return;
    }
    if (fseeko(fluxo_.get(), 0, SEEK_END) != 0) {
        Fechar();
        return;
    }
    tamanhoArquivo_ = ftello(fluxo_.get());
    // A failed ftello gives -1, which the first comparison also turns down.
    if (tamanhoArquivo_ < depois || fseeko(fluxo_.get(), depois, SEEK_SET) != 0) {
        Fechar();
        return;
    }
    // Must agree with the seek above, since the reader counts its own position from here on. In
    // the text form the banner's tag shares the first line with the magic, so reading from this
    // offset yields "4" and not "TEXT4".
    posicao_ = depois;
    // Whatever the banner says, it is only read past.
    LerTexto(banner_);
    linhaAtual_ = 0;
}

CNativeIn::~CNativeIn() {
    Fechar();
    if (progressoIniciado_) ProgressoAtual().Fechar();
}

// A null stream is the closed state: the public reads test it first, so after the first error they
// return false without logging anything more. Calling this again is harmless.
void CNativeIn::Fechar() {
    fluxo_.reset();
}

std::int64_t CNativeIn::Posicao() const {
    return fluxo_ ? posicao_ : 0;
}

std::int64_t CNativeIn::BytesRestantes() const {
    return fluxo_ ? std::max<std::int64_t>(tamanhoArquivo_ - Posicao(), 0) : 0;
}

void CNativeIn::AtualizarProgresso() {
    // An empty size would divide by zero below, and a closed stream has no position to show.
    if (tamanhoArquivo_ <= 0 || !fluxo_) return;
    const std::int64_t percentual = Posicao() * 100 / tamanhoArquivo_;
    ProgressoAtual().DefinirProgresso(static_cast<int>(std::clamp<std::int64_t>(percentual, 0, 100)));
}

// ---- error log ---------------------------------------------------------------------------

void CNativeIn::Registrar(const std::string& mensagem) {
    // Keeps the message with plain LF; the CR is added just to the copy that goes to the log.
    ultimoErro_ = mensagem;
    // Text file: CR LF line ends.
    std::string texto;
    for (char c : mensagem) {
        if (c == '\n') texto += '\r';
        texto += c;
    }
    // A side file of the user's data file: never through a link, nothing logged when refused.
    plat::AcrescentarArquivoLateral(nomeArquivo_ + "_elog", texto);
}

// A line read from a damaged file, fit for a line of the log: its control characters could
// make lines or terminal commands of their own there.
std::string CNativeIn::TextoRegistravel(std::string_view lido) {
    std::string s(lido);
    // The comparison is unsigned so that bytes from 0x80 up, such as accented letters of the code
    // page, are kept; as signed characters they would be negative and become '?'.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return s;
}

// Reports an item whose tag is not the requested one, or a missing tag. The text form locates it
// by line, so its callers pass 0 as offset; the binary form passes the offset of the tag byte
// itself. The stream is closed afterwards, since the items that follow can no longer be matched to
// what the caller expects.
void CNativeIn::RegistrarErro(int requisitado, const std::string& lido, std::int64_t offset) {
    const std::string onde = modoTexto_ ? "na linha " + Decimal(linhaAtual_) : "no offset " + Decimal(offset);
    erro_ = "Tipo de dado incompatível " + onde;
    Registrar(erro_ + ". \n\tTipo de dado requisitado: " + Decimal(requisitado) +
              "\n\tTipo de dado lido: " + TextoRegistravel(lido) + "\n");
    Fechar();
}

void CNativeIn::RegistrarDanificado(const std::string& detalhe) {
    // The position has to be taken before Fechar, because Posicao answers 0 once the stream is
    // closed.
    const std::string onde = modoTexto_ ? "na linha " + Decimal(linhaAtual_) : "no offset " + Decimal(Posicao());
    const std::string texto = TextoRegistravel(detalhe);
    // A damaged line can be thousands of characters long: the message shows its start.
    constexpr std::size_t MaximoMostrado = 80;
    erro_ = "Dado inválido " + onde + ": " +
            (texto.size() > MaximoMostrado ? texto.substr(0, MaximoMostrado) + "..." : texto);
    // The log gets the whole detail, while the message for the user is cut to its first 80
    // characters.
    Registrar("Dado inválido " + onde + ". \n\t" + texto + "\n");
    Fechar();
}

// ---- text form -----------------------------------------------------------------------------

bool CNativeIn::LerLinha(std::string& linha, std::size_t limite) {
    // Reads to the next LF, keeping at most `limite` characters but consuming the whole line, so
    // the next read starts on a line boundary. The output is emptied even when the read fails.
    linha.clear();
    if (!fluxo_) return false;
    std::FILE* f = fluxo_.get();
    std::size_t total = 0;
    int c;
    // getc_unlocked skips the lock taken per character, so one reader must not be shared between
    // threads.
    while ((c = getc_unlocked(f)) != EOF) {
        ++posicao_;
        if (c == '\n') break;
        // One more than the limit, so a CR before the LF can still be told apart.
        if (linha.size() <= limite) linha += static_cast<char>(c);
        ++total;
    }
    // A last line without a line feed still counts as a line; the read fails when the file ends
    // before any character.
    if (c == EOF && total == 0) return false;
    ++linhaAtual_;
    // The CR is dropped when nothing of the line was cut, as only then is the last kept character
    // the last of the line. With a limit of 4, "ABCD" plus CR is kept as five characters and
    // becomes "ABCD", and "ABCDEF" is kept as "ABCDE" and cut to "ABCD".
    if (linha.size() == total && !linha.empty() && linha.back() == '\r') linha.pop_back();
    if (linha.size() > limite) linha.resize(limite);
    return true;
}

// A window is a "V" line, its lowest version, from file version 26 on also its highest, then the
// items, then "E" with its value line. On return `tagLinha` holds the tag line that follows the
// window mark, so the caller compares it as if the window were not there. False means that a bound
// is missing or is not a number.
bool CNativeIn::TratarJanelaVersao(std::string& tagLinha) {
    if (tagLinha == "V") {
        std::string linha;
        long long menor = -1, maior = -1;
        if (!LerLinha(linha, LimiteNumero) || !LerInteiroTexto(linha, menor, true)) return false;
        if (VersaoArquivo >= 26 && (!LerLinha(linha, LimiteNumero) || !LerInteiroTexto(linha, maior, true)))
            return false;
        // Both bounds are inclusive, -1 leaves a side open, and they are judged against the
        // program's version, not the file's. With version 44, a window from 45 or one up to 43 is
        // skipped, and one from 44 to 44 is read.
        const bool pular = (menor != -1 && menor > VersaoFormatoNativo) ||
                           (VersaoArquivo >= 26 && maior != -1 && maior < VersaoFormatoNativo);
        if (pular) {
            const std::string fim = Decimal(MarcaFimJanela);
            // Skipping ends on the value line of the close item, so its "E" has been passed too
            // and the next line is an ordinary tag.
            while (LerLinha(linha, LimiteTag))
                if (linha == fim) break;
        }
        // After a skip this is the tag behind the window, otherwise the first one inside it. At
        // the end of the file it becomes empty, and the caller's tag comparison then reports the
        // error.
        LerLinha(tagLinha, LimiteTag);
    }
    // The end of a window that was read and not skipped is met here, by whichever read comes after
    // its last item.
    if (tagLinha == "E") {
        std::string linha;
        LerLinha(linha, LimiteTag);
        LerLinha(tagLinha, LimiteTag);
    }
    return true;
}

bool CNativeIn::LerTagTexto(int tag, std::string& tagLinha, bool janela) {
    if (!LerLinha(tagLinha, LimiteTag)) {
        ++linhaAtual_;
        RegistrarErro(tag, "", 0);
        return false;
    }
    // Windows are looked for from file version 25 on, which is why the caller must set
    // VersaoArquivo as soon as it knows it. Begin items pass `janela` as false and are compared
    // directly.
    if (janela && VersaoArquivo >= 25 && !TratarJanelaVersao(tagLinha)) {
        RegistrarDanificado("Janela de versão incompleta");
        return false;
    }
    if (tagLinha != Decimal(tag)) {
        RegistrarErro(tag, tagLinha, 0);
        return false;
    }
    return true;
}

bool CNativeIn::LerValorTexto(std::string& valor, std::size_t limite) {
    if (LerLinha(valor, limite)) return true;
    RegistrarDanificado("Fim do arquivo antes do valor do item");
    return false;
}

// Passes over the whole file and leaves the stream at its end, so ProcurarItem has to seek
// afterwards. If the first seek fails, the index stays unmarked and a later lookup tries again.
bool CNativeIn::MontarIndiceItens() {
    std::FILE* f = fluxo_.get();
    if (fseeko(f, 0, SEEK_SET) != 0) return false;
    posicao_ = 0;
    linhaAtual_ = 0;
    // Every line is a possible tag line: a value line that reads like the tag (an integer 5
    // before a nested begin) must not hide the item that follows it.
    std::string anterior, linha;
    std::int64_t inicioAnterior = -1;
    for (;;) {
        const std::int64_t inicio = posicao_;
        // One character more than a name may have: an overlong line keeps 255 characters and
        // cannot match a name cut to 254.
        if (!LerLinha(linha, TamanhoMaximoTextoNativo + 1)) break;
        if (inicioAnterior >= 0 && (anterior == "5" || anterior == "255"))
            indiceItens_.try_emplace(anterior + '\n' + linha, InicioItem{inicioAnterior, linhaAtual_ - 2});
        anterior.swap(linha);
        inicioAnterior = inicio;
    }
    linhasArquivo_ = linhaAtual_;
    indiceMontado_ = true;
    return true;
}

// Works from any read position, backwards too, so blocks can be requested in another order than
// they were written. The callers make sure that the stream is open. An item that is not found
// leaves it open, and other lookups may follow.
bool CNativeIn::ProcurarItem(std::string_view tag, std::string_view valor) {
    if (!indiceMontado_ && !MontarIndiceItens()) return false;
    std::string chave;
    chave.reserve(tag.size() + 1 + valor.size());
    chave.append(tag).append(1, '\n').append(valor);
    const auto it = indiceItens_.find(chave);
    // Not found: the reader stands at the end of the file, as after reading it through.
    const std::int64_t destino = it == indiceItens_.end() ? tamanhoArquivo_ : it->second.offset;
    if (fseeko(fluxo_.get(), destino, SEEK_SET) != 0) return false;
    posicao_ = destino;
    if (it == indiceItens_.end()) {
        linhaAtual_ = linhasArquivo_;
        return false;
    }
    linhaAtual_ = it->second.linhasAntes;
    return true;
}

bool CNativeIn::ProcurarBloco(std::string_view nome) {
    // The name gets the same cut and line-break replacement as when written, otherwise a long name
    // would not match its own line.
    return ProcurarItem("5", CNativeOut::TextoGravavel(nome));
}

bool CNativeIn::LerFimArquivo() {
    if (!fluxo_) return false;
    if (modoTexto_) {
        if (!ProcurarItem("255", "EOF")) return false;
        std::string linha;
        // Steps over the tag and value lines that the lookup positioned at.
        return LerLinha(linha) && LerLinha(linha);
    }
    int lida = 0;
    // A different tag here gives false without logging or closing, although its byte has been
    // consumed.
    return LerTagBinaria(TAG_FIM_ARQUIVO, lida) && lida == TAG_FIM_ARQUIVO;
}

// ---- binary form ---------------------------------------------------------------------------

bool CNativeIn::LerBytes(void* destino, std::size_t n) {
    if (!fluxo_) return false;
    const std::size_t lidos = std::fread(destino, 1, n, fluxo_.get());
    // Counted even for a short read, so the position stays true to the file. Asking for zero bytes
    // succeeds, which an empty text relies on.
    posicao_ += static_cast<std::int64_t>(lidos);
    return lidos == n;
}

bool CNativeIn::LerTagBinaria(int tag, int& lida) {
    // Taken before the read, so that the error points at where the tag should be.
    const std::int64_t offset = Posicao();
    unsigned char byte = 0;
    if (!LerBytes(&byte, 1)) {
        lida = -1;
        RegistrarErro(tag, "-1", offset);
        return false;
    }
    lida = byte;
    return true;
}

bool CNativeIn::ExigirTagBinaria(int tag) {
    int lida = 0;
    if (!LerTagBinaria(tag, lida)) return false;
    if (lida != tag) {
        // The tag byte has already been consumed, so its offset is one less than the position.
        RegistrarErro(tag, Decimal(lida), Posicao() - 1);
        return false;
    }
    return true;
}

bool CNativeIn::LerInt32Binario(std::int32_t& valor) {
    unsigned char b[4];
    if (!LerBytes(b, 4)) {
        RegistrarDanificado("Fim do arquivo antes do valor do item");
        return false;
    }
    // Built byte by byte, the result does not depend on the machine's byte order: 2C 00 00 00 is
    // 44. The top byte is widened to unsigned first, since shifting it as an int could run into
    // the sign bit.
    const std::uint32_t u = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    valor = static_cast<std::int32_t>(u);
    return true;
}

bool CNativeIn::LerTextoBinario(std::string& texto, std::size_t limite) {
    unsigned char tamanho = 0;
    char buffer[256];
    // The length is one byte, at most 255, so it fits the 256-byte buffer. The whole text is
    // consumed even when the limit keeps less of it, which leaves the stream at the next tag.
    if (!LerBytes(&tamanho, 1) || !LerBytes(buffer, tamanho)) {
        RegistrarDanificado("Fim do arquivo antes do fim do texto");
        return false;
    }
    // The stored length includes the terminator: length 4 with "ABC" and a zero gives three
    // characters. strnlen also copes with a text that has no zero in it.
    const std::size_t n = std::min<std::size_t>(strnlen(buffer, tamanho), limite);
    texto.assign(buffer, n);
    return true;
}

// ---- typed reads ---------------------------------------------------------------------------

bool CNativeIn::LerNumeroTexto(int tag, long long& inteiro) {
    std::string tagLinha, valor;
    if (!LerTagTexto(tag, tagLinha, true) || !LerValorTexto(valor, LimiteNumero)) return false;
    if (!LerInteiroTexto(valor, inteiro, true)) {
        RegistrarDanificado("Número inteiro inválido: " + valor);
        return false;
    }
    return true;
}

bool CNativeIn::LerRealTexto(double& valor) {
    std::string tagLinha, linha;
    if (!LerTagTexto(TAG_DOUBLE, tagLinha, true) || !LerValorTexto(linha, LimiteNumero)) return false;
    const char* inicio = linha.c_str();
    char* fim = nullptr;
    // In a locale with a decimal comma plain strtod would stop "1.5" after the 1, and the check
    // below would then refuse a valid number.
    const double v = strtod_l(inicio, &fim, LocaleC());
    const std::size_t lidos = static_cast<std::size_t>(fim - inicio);
    if (fim == inicio || (lidos < linha.size() && !plat::SoBrancos(std::string_view(linha).substr(lidos)))) {
        RegistrarDanificado("Número real inválido: " + linha);
        return false;
    }
    valor = v;
    return true;
}

bool CNativeIn::LerByte(std::uint8_t& valor) {
    if (!fluxo_) return false;
    if (modoTexto_) {
        long long v = 0;
        if (!LerNumeroTexto(TAG_BYTE, v)) return false;
        // Written as a signed byte: -56 is 200.
        valor = static_cast<std::uint8_t>(static_cast<unsigned long long>(v) & 0xFF);
        return true;
    }
    if (!ExigirTagBinaria(TAG_BYTE)) return false;
    // Read into a local so that `valor` keeps its old contents when the file ends here.
    std::uint8_t b = 0;
    if (!LerBytes(&b, 1)) {
        RegistrarDanificado("Fim do arquivo antes do valor do item");
        return false;
    }
    valor = b;
    return true;
}

bool CNativeIn::LerInt(std::int32_t& valor) {
    if (!fluxo_) return false;
    if (modoTexto_) {
        long long v = 0;
        if (!LerNumeroTexto(TAG_INT, v)) return false;
        // A number beyond 32 bits is held at the limit and not refused: 3000000000 is read as
        // 2147483647.
        valor = static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
        return true;
    }
    if (!ExigirTagBinaria(TAG_INT)) return false;
    return LerInt32Binario(valor);
}

bool CNativeIn::LerDouble(double& valor) {
    if (!fluxo_) return false;
    if (modoTexto_) return LerRealTexto(valor);
    if (!ExigirTagBinaria(TAG_DOUBLE)) return false;
    unsigned char b[8];
    if (!LerBytes(b, 8)) {
        RegistrarDanificado("Fim do arquivo antes do valor do item");
        return false;
    }
    std::uint64_t u = 0;
    // Goes from the last byte to the first because the value is little-endian; the finished bit
    // pattern is then copied into the double unchanged.
    for (int i = 7; i >= 0; --i)
        u = (u << 8) | b[i];
    std::memcpy(&valor, &u, sizeof valor);
    return true;
}

bool CNativeIn::LerFloat(float& valor) {
    double d = 0;
    if (!LerDouble(d)) return false;
    // Converting a finite double beyond the float range is undefined in C++, so the infinity is
    // chosen explicitly: 1e39 gives plus infinity. NaN and infinities take the plain conversion.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        valor = d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    else
        valor = static_cast<float>(d);
    return true;
}

bool CNativeIn::LerTextoItem(std::string& texto, std::size_t limite) {
    if (!fluxo_) return false;
    if (modoTexto_) {
        std::string tagLinha, valor;
        // In UTF-8 a character takes up to four bytes: the limit holds for the text it becomes.
        if (!LerTagTexto(TAG_TEXTO, tagLinha, true) || !LerValorTexto(valor, utf8_ ? 4 * limite : limite))
            return false;
        if (utf8_) {
            valor = plat::Utf8ParaAnsiNativo(valor);
            // The conversion may give more characters than the field takes, as the line was read
            // with four times the limit.
            if (valor.size() > limite) valor.resize(limite);
        }
        texto = std::move(valor);
        return true;
    }
    if (!ExigirTagBinaria(TAG_TEXTO)) return false;
    std::string valor;
    if (!LerTextoBinario(valor, limite)) return false;
    texto = std::move(valor);
    return true;
}

bool CNativeIn::LerTexto(std::string& texto) {
    return LerTextoItem(texto, TamanhoMaximoTextoNativo);
}

bool CNativeIn::LerTextoTam(std::string& texto, std::size_t tamanho) {
    if (tamanho < 1) return false;
    // The size includes the terminator: a field of 9 takes 8 characters. A size of 1 consumes the
    // item and gives an empty text.
    return LerTextoItem(texto, tamanho - 1);
}

bool CNativeIn::LerTextoTam(char* buffer, std::size_t tamanho) {
    if (buffer == nullptr || tamanho < 1) return false;
    std::string texto;
    if (!LerTextoItem(texto, tamanho - 1)) return false;
    // The limit passed above leaves room for the terminator; bytes of the field after it keep
    // their old contents.
    std::memcpy(buffer, texto.data(), texto.size());
    buffer[texto.size()] = '\0';
    return true;
}

// `tamanho` changes only on success. That is how a caller tells the two empty results apart: an
// empty blob sets it to 0, while an error leaves the positive count that was passed in.
std::vector<std::uint8_t> CNativeIn::LerDados(std::int32_t& tamanho) {
    if (!fluxo_ || tamanho <= 0) return {};

    if (!modoTexto_) {
        if (!ExigirTagBinaria(TAG_DADOS)) return {};
        std::int32_t s = 0;
        if (!LerInt32Binario(s)) return {};
        // Checked before the allocation, so a damaged count cannot request up to 2 GB that the
        // file does not hold.
        if (s < 0 || s > tamanhoArquivo_ - Posicao()) {
            RegistrarDanificado("Tamanho de dados inválido: " + Decimal(s) + " bytes");
            return {};
        }
        std::vector<std::uint8_t> dados(static_cast<std::size_t>(s));
        if (s > 0 && !LerBytes(dados.data(), dados.size())) {
            RegistrarDanificado("Fim do arquivo antes do fim dos dados");
            return {};
        }
        tamanho = s;
        return dados;
    }

    std::string tagLinha, cabecalho;
    if (!LerTagTexto(TAG_DADOS, tagLinha, true) || !LerValorTexto(cabecalho, LimiteNumero)) return {};
    long long s = -1, linhas = -1;
    const std::size_t posS = cabecalho.find("S=");
    if (posS == std::string::npos || !LerInteiroTexto(cabecalho.substr(posS + 2), s, false) || s < 0 ||
        s > INT32_MAX) {
        RegistrarDanificado("Cabeçalho de dados inválido: " + cabecalho);
        return {};
    }
    // Rounds up to whole lines: 60 bytes take 1 line, 61 take 2, and 0 take none.
    const long long necessarias =
        (s + static_cast<long long>(BytesPorLinhaDados) - 1) / static_cast<long long>(BytesPorLinhaDados);
    const std::size_t posL = cabecalho.find("L=");
    // The line count is optional; without a readable one, the number worked out from the size is
    // used.
    if (posL == std::string::npos || !LerInteiroTexto(cabecalho.substr(posL + 2), linhas, false))
        linhas = necessarias;
    // What the rest of the file can hold, before anything is allocated.
    if (necessarias * static_cast<long long>(CaracteresPorLinhaDados) > tamanhoArquivo_ - Posicao()) {
        RegistrarDanificado("Tamanho de dados maior que o arquivo: " + Decimal(s) + " bytes");
        return {};
    }
    if (s == 0) {
        tamanho = 0;
        return {};
    }

    std::vector<std::uint8_t> dados(static_cast<std::size_t>(s), 0);
    std::size_t guardados = 0;
    std::string linha;
    for (long long i = 0; i < linhas && guardados < dados.size(); ++i) {
        if (!LerLinha(linha, CaracteresPorLinhaDados)) {
            RegistrarDanificado("Fim do arquivo antes do fim dos dados");
            return {};
        }
        // The last line is usually partial: for S=100 the first gives 60 bytes and the second 40,
        // which need 14 groups or 56 characters.
        const std::size_t n = std::min(BytesPorLinhaDados, dados.size() - guardados);
        if (!DecodificarLinhaDados(linha, dados.data() + guardados, n)) {
            RegistrarDanificado("Linha de dados inválida");
            return {};
        }
        guardados += n;
    }
    // A header that gives fewer lines than the size needs: the rest was never written.
    if (guardados < dados.size()) {
        RegistrarDanificado("Dados incompletos: " + Decimal(static_cast<long long>(guardados)) + " de " +
                            Decimal(s) + " bytes");
        return {};
    }
    tamanho = static_cast<std::int32_t>(s);
    return dados;
}

// ---- blocks and entities -------------------------------------------------------------------

bool CNativeIn::LerInicio(int tag, std::string_view nome) {
    if (!fluxo_) return false;
    const std::string alvo = CNativeOut::TextoGravavel(nome);
    if (modoTexto_) {
        // In the text form a block is looked up in the whole file, while an entity has to be the
        // next item. The binary form takes both strictly in sequence.
        if (tag == TAG_INICIO_BLOCO && !ProcurarBloco(nome)) return false;
        std::string tagLinha, valor;
        if (!LerTagTexto(tag, tagLinha, false) || !LerValorTexto(valor, TamanhoMaximoTextoNativo + 1))
            return false;
        // Another name gives false but leaves the stream open, with the begin item already
        // consumed.
        return valor == alvo;
    }
    if (!ExigirTagBinaria(tag)) return false;
    // Here the counter counts entity begins, and LerFim uses it to space out the progress updates.
    if (tag == TAG_INICIO_ENTIDADE) ++linhaAtual_;
    std::string valor;
    if (!LerTextoBinario(valor, TamanhoMaximoTextoNativo + 1)) return false;
    return valor == alvo;
}

bool CNativeIn::LerInicioBloco(std::string_view nome) {
    return LerInicio(TAG_INICIO_BLOCO, nome);
}

bool CNativeIn::LerInicioEntidade(std::string_view nome) {
    return LerInicio(TAG_INICIO_ENTIDADE, nome);
}

bool CNativeIn::LerFim(int tag, std::string_view valorEsperado) {
    if (!fluxo_) return false;
    bool ok = false;
    if (modoTexto_) {
        std::string tagLinha, valor;
        if (!LerLinha(tagLinha, LimiteTag)) {
            ++linhaAtual_;
            RegistrarErro(tag, "", 0);
            return false;
        }
        // Either end tag is accepted at this point and the value line decides the answer, so the
        // wrong kind of end gives false without closing the stream. Any other tag is an error and
        // closes it.
        if (tagLinha != "7" && tagLinha != "8") {
            RegistrarErro(tag, tagLinha, 0);
            return false;
        }
        if (!LerValorTexto(valor, LimiteTag)) return false;
        ok = valor == valorEsperado;
        if (ok) AtualizarProgresso();
        return ok;
    }
    int lida = 0;
    if (!LerTagBinaria(tag, lida)) return false;
    if (lida != TAG_FIM_BLOCO && lida != TAG_FIM_ENTIDADE) {
        RegistrarErro(tag, Decimal(lida), Posicao() - 1);
        return false;
    }
    ok = lida == tag;
    // Updating the gauge at each entity would be costly in a large file, so it moves when the
    // count of entities begun is a multiple of 32.
    if (ok && tag == TAG_FIM_ENTIDADE && linhaAtual_ % 32 == 0) AtualizarProgresso();
    return ok;
}

bool CNativeIn::LerFimBloco() {
    return LerFim(TAG_FIM_BLOCO, "ENDBLK");
}

bool CNativeIn::LerFimEntidade() {
    return LerFim(TAG_FIM_ENTIDADE, "ENDENT");
}

// Must be called right after the begin item was read, as depth 0 stands for that block. A nested
// begin raises the depth and its end lowers it again; the end met at depth 0 is the block's own,
// and the stream is left just after it. If the file ends first the answer is false, with no error
// recorded.
bool CNativeIn::PularBloco() {
    if (!fluxo_ || !modoTexto_) return false;
    int profundidade = 0;
    std::string tag, valor;
    for (;;) {
        if (!LerLinha(tag, LimiteTag) || !LerLinha(valor, LimiteTag)) return false;
        AtualizarProgresso();
        if (tag == "5" || tag == "6") {
            ++profundidade;
        } else if (valor == "ENDBLK" || tag == "7" || valor == "ENDENT" || tag == "8") {
            if (profundidade == 0) return true;
            --profundidade;
        }
    }
}
