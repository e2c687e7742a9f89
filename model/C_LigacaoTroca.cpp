// The exchange file "lig.txt" between the editor and the connection-design library.
#include <cmath>
#include <string>

#include "Arquivos.h"
#include "BibliotecaLigacoes.h"
#include "C_Ligacao.h"
#include "Ini.h"
#include "Texto.h"

using namespace BibliotecaLigacoes;

namespace {

// The section depends only on the record's position in the vector, so Gravar and Ler must receive
// the same records in the same order.
std::string Secao(std::size_t i) {
    return PrefixoSecao + std::to_string(i);
}
std::string ChaveAco(std::size_t a, const char* campo) {
    return PrefixoAco + std::to_string(a) + campo;
}

// The strength kept in memory unless the file brings a whole number that is not simply the
// held value with its fraction dropped.
float Resistencia(plat::ArquivoIni& ini, const std::string& secao, const std::string& chave, const EST_aco* antigo,
                  float EST_aco::*campo) {
    const float padrao = antigo ? antigo->*campo : 1.0f;
    constexpr int Ausente = -2147483647 - 1;
    // The lowest int marks a key that is missing or does not read as a number; a file holding that
    // very value is treated the same way.
    const int lido = ini.LerInteiro(secao, chave, Ausente);
    if (lido == Ausente) return padrao;
    // A held 34.5 is written as 34. Reading 34 back keeps 34.5, while reading 35 replaces it with
    // 35. Without this test each exchange would cut off the fraction.
    if (antigo && static_cast<double>(lido) == std::trunc(static_cast<double>(padrao))) return padrao;
    return static_cast<float>(lido);
}

} // namespace

bool EST_ligacao::Gravar(const std::vector<EST_ligacao*>& registros, const std::string& caminho) {
    // Starting from no file keeps sections and numbered keys of an earlier, longer exchange from
    // being read as part of this one.
    plat::ApagarArquivo(caminho);
    plat::ArquivoIni ini(caminho);
    ini.IniciarLote();
    bool ok = true;
    for (std::size_t i = 0; i < registros.size(); ++i) {
        const EST_ligacao& r = *registros[i];
        const std::string s = Secao(i);
        // The &= form still runs every write after one has failed; the failure only turns the
        // final answer to false.
        ok &= ini.GravarInteiro(s, ChaveDadosCount, r.Dados.Count());
        for (int j = 0; j < r.Dados.Count(); ++j) {
            const std::string nome = r.Dados.Name(j);
            ok &= ini.GravarTexto(s, PrefixoDadosNome + std::to_string(j), nome);
            ok &= ini.GravarTexto(s, PrefixoDadosValor + std::to_string(j), r.Dados.Value(nome));
        }
        ok &= ini.GravarInteiro(s, ChaveHipotesesCount, static_cast<int>(r.Hipoteses.size()));
        for (std::size_t h = 0; h < r.Hipoteses.size(); ++h) {
            const plat::ListaTextos& f = r.Hipoteses[h].Esforcos;
            const std::string hip = std::to_string(h);
            ok &= ini.GravarInteiro(s, PrefixoHipotese + hip + "_Count", f.Count());
            for (int k = 0; k < f.Count(); ++k) {
                const std::string nome = f.Name(k);
                ok &= ini.GravarTexto(s, PrefixoSolNome + hip + "_" + std::to_string(k), nome);
                ok &= ini.GravarTexto(s, PrefixoSolValor + hip + "_" + std::to_string(k), f.Value(nome));
            }
        }
        ok &= ini.GravarInteiro(s, ChaveAcosCount, static_cast<int>(r.Acos.size()));
        for (std::size_t a = 0; a < r.Acos.size(); ++a) {
            const EST_aco& aco = r.Acos[a];
            ok &= ini.GravarTexto(s, ChaveAco(a, "_nome"), aco.Nome);
            ok &= ini.GravarTexto(s, ChaveAco(a, "_tipo"), aco.Tipo);
            // The fraction is dropped here on purpose to match the whole number that Resistencia
            // compares against when the part is read back.
            ok &= ini.GravarInteiro(s, ChaveAco(a, "_fy"), static_cast<int>(std::trunc(aco.fy)));
            ok &= ini.GravarInteiro(s, ChaveAco(a, "_fu"), static_cast<int>(std::trunc(aco.fu)));
        }
    }
    ok &= ini.TerminarLote();
    return ok;
}

bool EST_ligacao::Ler(const std::vector<EST_ligacao*>& registros, const std::string& caminho,
                      std::vector<int>* semSecao) {
    // The text is loaded to prove that the file can be read and to use its size as a limit for the
    // counts; the values themselves come through the ini reader.
    std::string conteudo;
    if (!plat::ArquivoExiste(caminho) || !plat::LerArquivoInteiro(caminho, conteudo)) return false;
    plat::ArquivoIni ini(caminho);
    ini.IniciarLote();
    // Counts come from the library: none may stand for more lines than the file holds.
    const auto contagem = [&](const std::string& s, const std::string& chave) {
        const int n = ini.LerInteiro(s, chave, 0);
        // A missing or negative count gives an empty list, and 5000000 in a file of 2000 bytes is
        // cut to 2000.
        return n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), conteudo.size());
    };
    for (std::size_t i = 0; i < registros.size(); ++i) {
        EST_ligacao& r = *registros[i];
        const std::string s = Secao(i);
        if (!ini.ExisteSecao(s)) {
            if (semSecao) semSecao->push_back(static_cast<int>(i));
            continue;
        }
        // The list is built aside and then replaces the old one whole. Lines are added without
        // DefinirValor, so the file's order is kept and a line with an empty value is not dropped.
        plat::ListaTextos dados;
        for (std::size_t j = 0, n = contagem(s, ChaveDadosCount); j < n; ++j)
            dados.Add(ini.LerTexto(s, PrefixoDadosNome + std::to_string(j)) + "=" +
                      ini.LerTexto(s, PrefixoDadosValor + std::to_string(j)));
        r.Dados = std::move(dados);
        // The loop follows the hypotheses the record already has, not the count in the file, so
        // reading neither adds nor removes any. Only the forces are replaced; Razao stays.
        for (std::size_t h = 0; h < r.Hipoteses.size(); ++h) {
            const std::string hip = std::to_string(h);
            plat::ListaTextos f;
            for (std::size_t k = 0, n = contagem(s, PrefixoHipotese + hip + "_Count"); k < n; ++k)
                f.Add(ini.LerTexto(s, PrefixoSolNome + hip + "_" + std::to_string(k)) + "=" +
                      ini.LerTexto(s, PrefixoSolValor + hip + "_" + std::to_string(k)));
            r.Hipoteses[h].Esforcos = std::move(f);
        }
        // The new parts go into a separate vector because `antigo` points into r.Acos, which must
        // stay intact until the last part has found its old strengths.
        std::vector<EST_aco> acos;
        for (std::size_t a = 0, n = contagem(s, ChaveAcosCount); a < n; ++a) {
            EST_aco aco;
            aco.Nome = ini.LerTexto(s, ChaveAco(a, "_nome"));
            aco.Tipo = ini.LerTexto(s, ChaveAco(a, "_tipo"));
            // The part held before: the one of that name, else the one at that place.
            const EST_aco* antigo = nullptr;
            for (const EST_aco& x : r.Acos)
                if (plat::IguaisSemCaixa(x.Nome, aco.Nome)) {
                    antigo = &x;
                    break;
                }
            // A part that comes back under another name still finds its old strengths by position:
            // if part 1 held 34.5 and returns renamed with 34, it keeps 34.5.
            if (!antigo && a < r.Acos.size()) antigo = &r.Acos[a];
            aco.fy = Resistencia(ini, s, ChaveAco(a, "_fy"), antigo, &EST_aco::fy);
            aco.fu = Resistencia(ini, s, ChaveAco(a, "_fu"), antigo, &EST_aco::fu);
            acos.push_back(std::move(aco));
        }
        r.Acos = std::move(acos);
    }
    ini.TerminarLote();
    return true;
}
