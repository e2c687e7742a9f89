// "V3D": the whole structure as solid members for the outside 3D viewer. The exchange file is
// built in memory and written in one safe replacement, so the viewer never reads half a file;
// the viewer is started with the file's path and not waited for.
#include "C_Gfx3D.h"

#include <cmath>
#include <cstring>

#include "ArquivoPrismel.h"
#include "Arquivos.h"
#include "BibliotecaPerfis.h"
#include "Sistema.h"
#include "U_unidades.h"

namespace {

namespace AP = ArquivoPrismel;

// Builds the file image by appending raw values one after another, with no separators or padding
// between them. The order of the calls is therefore the file layout: an Int or a Real adds 4
// bytes, a Byte adds 1, and a Texto adds exactly the width of its field.
class Escritor {
public:
    void Int(std::int32_t v) { Bytes(&v, sizeof v); }
    void Real(float v) { Bytes(&v, sizeof v); }
    void Byte(std::uint8_t v) { Bytes(&v, 1); }
    // The text cut to the field and zero-filled after it.
    void Texto(std::string_view s, std::size_t campo) {
        // A text of 5 bytes in a field of 8 is followed by 3 zeros; one of 8 or more fills the
        // field and leaves no closing zero.
        const std::size_t n = std::min(s.size(), campo);
        dados_.append(s.data(), n);
        dados_.append(campo - n, '\0');
    }
    const std::string& Dados() const { return dados_; }

private:
    // The platform is little-endian, as the file is.
    void Bytes(const void* p, std::size_t n) { dados_.append(static_cast<const char*>(p), n); }
    std::string dados_;
};

// Used for the section dimensions and the extra measures, which are held in millimetres. Node
// coordinates are written as they stand.
float MilimetrosParaAtual(float v) {
    return static_cast<float>(ConverterUnidadesCod(UNID_SEM_FORCA, UNID_MM, UNID_SEM_FORCA, UnidadeComprimentoAtual, v));
}

} // namespace

bool CGfx3D::GravarPrismel(const std::string& caminho) {
    CModelo& m = *Modelo;
    CGeometria& g = m.Geometria;
    // The section function is looked up before anything is built, so without it the method ends
    // and no file is touched.
    auto explodir = reinterpret_cast<FuncaoBwExplodePerfil>(m.ModuloPerfis.Simbolo(NomeBwExplodePerfil));
    if (!explodir) {
        EscreverMensagem("Erro ao chamar 'pfBwExplodePerfil'!");
        return false;
    }
    // Must come before the bars: each bar record stores the Numero of its layer, and the layer
    // table follows later in list order.
    g.Layers.Renumerar();

    Escritor f;
    f.Int(AP::Marca);
    f.Int(AP::Versao);
    f.Texto(AP::Banner, AP::TamanhoBanner);
    f.Int(UnidadeForcaAtual);
    f.Int(UnidadeComprimentoAtual);
    // The count precedes its records and the loop below skips no bar, so the two must stay in step
    // if a filter is ever added.
    f.Int(g.Barras.Quantidade());
    for (CEntidade* e : g.Barras) {
        const CLinha& b = *static_cast<CLinha*>(e);
        // Stands in for a bar with no design data: it gets an empty profile name and zero
        // measures, and its record keeps the same size.
        S_DadosDimensionamento vazio{};
        const S_DadosDimensionamento& d = b.Dimensionamento ? *b.Dimensionamento : vazio;
        const CLayer* layer = b.Layer ? b.Layer : g.Layers.Layer(0);

        // The library reads the name as a C text: the field is copied with a zero after it.
        char perfil[sizeof d.Perfil + 1] = {};
        std::memcpy(perfil, d.Perfil, sizeof d.Perfil);
        float dimensoes[AP::DimensoesSecao] = {};
        explodir(perfil, dimensoes);

        // A ratio of -1 means there is none. A composite beam takes its ratio from the registered
        // query, other bars from their own design.
        const bool dimensionada = BarraDimensionada(b);
        float razao = -1.0f;
        if (b.IdVigaMista > 0)
            razao = ConsultasDesenho.RazaoVigaMista ? ConsultasDesenho.RazaoVigaMista(b.IdVigaMista) : -1.0f;
        else if (dimensionada)
            razao = RazaoDimensionamento(b);
        // The usage colour needs both a designed bar and a ratio that is not negative; otherwise
        // the layer colour is used. The percentage is truncated: 0.456 gives 45, between clDim40
        // and clDim60, while 1.2 gives 120 and so clDim101.
        const std::int32_t cor = dimensionada && razao >= 0.0f
                                     ? CorPorPercentual(static_cast<int>(std::trunc(razao * 100.0f)))
                                     : (layer ? layer->Cor : 0);

        f.Int(b.Tipo);
        f.Int(d.GiroPerfil);
        f.Int(layer ? layer->Numero : 0);
        // A missing end is written as 0, 0, 0 because the record always holds two points.
        for (const CPonto* no : {b.NoInicial, b.NoFinal}) {
            f.Real(no ? no->X : 0.0f);
            f.Real(no ? no->Y : 0.0f);
            f.Real(no ? no->Z : 0.0f);
        }
        for (float v : dimensoes)
            f.Real(MilimetrosParaAtual(v));
        f.Texto(std::string_view(d.Perfil, sizeof d.Perfil), AP::TamanhoPerfil);
        f.Real(MilimetrosParaAtual(d.MedidaExtra1));
        f.Real(MilimetrosParaAtual(d.MedidaExtra2));
        f.Real(razao);
        f.Int(cor);
    }
    f.Int(g.Layers.Count());
    for (CEntidade* e : g.Layers) {
        const CLayer& l = *static_cast<CLayer*>(e);
        f.Texto(l.Nome, AP::TamanhoNomeLayer);
        f.Int(l.Cor);
        f.Byte(l.Visivel ? 1 : 0);
    }
    // These fields are taken by their fixed length and not up to a closing zero, so each array
    // must hold at least TamanhoCabecalho bytes.
    for (const char* campo : {m.Cliente, m.Obra, m.Trabalho, m.Responsavel})
        f.Texto(std::string_view(campo, AP::TamanhoCabecalho), AP::TamanhoCabecalho);
    f.Texto(m.NomeArquivo, AP::TamanhoNomeArquivo);
    for (std::int32_t cor : {clDim0, clDim20, clDim40, clDim60, clDim80, clDim100, clDim101, clDiagN, clDiagP})
        f.Int(cor);

    if (!plat::GravarArquivoInteiro(caminho, f.Dados())) {
        ++GravacoesFalhas;
        EscreverMensagem("Não foi possível gravar o arquivo: " + caminho);
        return false;
    }
    return true;
}

// Returns 1 on every path; failures are told by messages, and those of the file also by
// GravacoesFalhas. The file is written before the viewer is looked for, so it remains on disk even
// if the program is missing.
int CGfx3D::ComandoV3D() {
    const std::string pasta = plat::PastaTrabalho();
    if (pasta.empty()) {
        ++GravacoesFalhas;
        EscreverMensagem("Não foi possível criar o arquivo: " + std::string(ArquivoPrismel::Nome));
        return 1;
    }
    const std::string arquivo = pasta + ArquivoPrismel::Nome;
    if (!GravarPrismel(arquivo)) return 1;
    const std::string programa = plat::ResolverPrograma(ArquivoPrismel::Programa);
    if (programa.empty())
        EscreverMensagem("Programa não encontrado: " + plat::PastaPrograma() + "render");
    else if (plat::IniciarPrograma(programa, {arquivo}) < 0)
        EscreverMensagem("Não foi possível iniciar o programa: " + programa);
    return 1;
}
